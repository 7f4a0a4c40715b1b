/*
 * Turns the content plan into the game's configuration table and the JSON text source into
 * per-language text tables. Both keep the order of their input; the configuration is copied field
 * by field without checks, while the texts are validated as they are read.
 */
#include "levelgen/Tables.h"

namespace levelgen {

peskel::GameConfigAll MakeConfigTable(const ContentPlan& plan, int version) {
  peskel::GameConfigAll all;
  all.constants().emplace().SetPUSH_DAILY_LEVEL(plan.pushDailyLevel);
  for (const DailyBandPlan& band : plan.daily) {
    peskel::GameConfigDailyMatch& m = all.dailyMatchs().emplace_back();
    m.SetUId(band.uId);
    m.SetMode(band.mode);
    m.SetUnlockStar(band.unlockStar);
    m.SetMinLevel(band.minLevel);
    m.SetMaxLevel(band.maxLevel);
  }
  for (const WorldPlan& world : plan.worlds) {
    peskel::GameConfigWorld& w = all.worlds().emplace_back();
    w.SetUId(world.uId);
    w.SetNeedUnlock(world.needUnlock);
    // The one field that does not come from the plan: every world gets the same number, and levels
    // carry none.
    w.SetVersion(version);
    w.SetUnlockStar(world.unlockStar);
    w.SetDifficulty(world.difficulty);
    w.SetWorldName(world.nameKey);
    w.SetBlockColor(world.blockColor);
  }
  for (const LevelPlan& level : plan.levels) {
    peskel::GameConfigLevel& l = all.levels().emplace_back();
    l.SetUId(level.uId);
    l.SetWorldId(level.worldId);
    l.SetSuccessCnt(level.differences);
    l.SetIsGuide(level.isGuide);
    l.SetIsHand(level.isHand);
    l.SetIsInPackage(level.isInPackage);
    l.SetGuideCount(level.guideCount);
    l.SetNoClickGuideTime(level.noClickGuideTime);
    l.SetNoClickGuideCount(level.noClickGuideCount);
    l.SetGameTime(level.gameTime);
    l.SetErrRmTime(level.errRmTime);
    l.SetGroupName(level.groupName);
    l.SetGroupId(level.groupId);
    l.SetGroupIndex(level.groupIndex);
  }
  return all;
}

LangFile::Tables MakeLangTables(const nlohmann::ordered_json& source, const ContentPlan& plan) {
  // An empty object is refused too, so the result always holds at least one language.
  if (!source.is_object() || source.empty()) throw PlanError("lang: the text source is not a JSON object of languages");
  LangFile::Tables tables;
  for (const auto& [language, texts] : source.items()) {
    if (!texts.is_object()) throw PlanError("lang: \"" + language + "\" is not an object of texts");
    LangFile::Table table;
    for (const auto& [key, text] : texts.items()) {
      // Numbers, null and nested objects are refused, not converted: {"ENGLISH": {"a": 1}} throws
      // with the language and the key in the message.
      if (!text.is_string()) throw PlanError("lang: " + language + " \"" + key + "\" is not a text");
      table.emplace_back(key, text.get<std::string>());
    }
    // Checked for each language separately, so a name translated in one but absent from another is
    // an error. Only the key must exist; an empty text passes.
    for (const WorldPlan& world : plan.worlds) {
      if (!texts.contains(world.nameKey)) {
        throw PlanError("lang: " + language + " has no text for the world name \"" + world.nameKey + "\"");
      }
    }
    tables.emplace_back(language, std::move(table));
  }
  return tables;
}

}  // namespace levelgen
