/*
 * Looks up and changes one game kind's stored worlds and levels, and converts these records to and
 * from JSON. Level lookups go through GetWorld, so the flag setters and the per-world count share
 * its cache and its error log. Completion counts are taken from the level flags on demand, so
 * setting a flag leaves no counter to keep in step. One ReadJson per record serves both reading
 * modes: from_json passes no Recovery and lets errors raise, while a caller with a Recovery gets
 * defaults in place of unreadable members.
 */
#include "progress/PrefsGameInfo.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "progress/JsonFields.h"
#include "progress/ProgressNames.h"
#include "util/GameUtil.h"

using nlohmann::json;
using nlohmann::ordered_json;
using progress_json::ReadField;
using progress_json::Recovery;

std::int32_t PrefsWorldInfo::CompletedCount() const {
  return static_cast<std::int32_t>(
      std::count_if(levels.begin(), levels.end(), [](const PrefsLevelInfo& l) { return l.IsCompleted; }));
}

PrefsWorldInfo* PrefsGameInfo::GetWorld(std::int32_t worldId) {
  // The cache holds positions; it is rebuilt when the list has changed length (worlds are
  // only ever appended) or a position no longer names that world.
  auto it = worldDic.find(worldId);
  // An appended world shows as a length difference: with worlds 1 and 2 cached and world 3 added,
  // 2 != 3 forces a rebuild, and world 3 is then found at position 2.
  if (worldDic.size() != worlds.size() || (it != worldDic.end() && worlds[it->second].worldId != worldId)) {
    worldDic.clear();
    for (std::size_t i = 0; i < worlds.size(); ++i) worldDic.emplace(worlds[i].worldId, i);
    it = worldDic.find(worldId);
  }
  if (it == worldDic.end()) {
    GameUtil::LogErrorFormat("{0} GetWorld {1} failed.", progress::KindName(gId), worldId);
    return nullptr;
  }
  // Points into the vector, so it must not be kept across an append to worlds.
  return &worlds[it->second];
}

PrefsLevelInfo* PrefsGameInfo::GetLevel(std::int32_t worldId, std::int32_t levelIndex) {
  PrefsWorldInfo* world = GetWorld(worldId);
  // Levels are found by position, not by their stored index member. A negative index, such as the
  // initial lastPlayLevelIndex of -1, has to be refused before the cast to size_t below turns it
  // into a huge position.
  if (!world || levelIndex < 0 || levelIndex >= static_cast<std::int32_t>(world->levels.size())) {
    GameUtil::LogErrorFormat("{0} GetLevel {1}-{2} failed.", progress::KindName(gId), worldId, levelIndex);
    return nullptr;
  }
  return &world->levels[static_cast<std::size_t>(levelIndex)];
}

bool PrefsGameInfo::SetLevelCompleted(std::int32_t worldId, std::int32_t levelIndex) {
  PrefsLevelInfo* level = GetLevel(worldId, levelIndex);
  if (!level) return false;
  level->IsCompleted = true;
  return true;
}

bool PrefsGameInfo::SetLevelUnlock(std::int32_t worldId, std::int32_t levelIndex) {
  PrefsLevelInfo* level = GetLevel(worldId, levelIndex);
  if (!level) return false;
  level->IsUnlock = true;
  return true;
}

std::int32_t PrefsGameInfo::GetCompleteCount(std::int32_t worldId) {
  PrefsWorldInfo* world = GetWorld(worldId);
  return world ? world->CompletedCount() : 0;
}

std::int32_t PrefsGameInfo::GetAllCompleteCount() const {
  std::int32_t count = 0;
  // Walks the list directly, since GetWorld may rebuild the cache and so cannot be called from a
  // const method.
  for (const auto& world : worlds) count += world.CompletedCount();
  return count;
}

bool PrefsGameInfo::operator==(const PrefsGameInfo& o) const {
  return version == o.version && gId == o.gId && IsUnlock == o.IsUnlock && IsGuide == o.IsGuide &&
         worlds == o.worlds && lastPlayWorldId == o.lastPlayWorldId && lastPlayLevelIndex == o.lastPlayLevelIndex;
}

void to_json(ordered_json& j, const PrefsLevelInfo& v) {
  j = ordered_json::object();
  j["Id"] = v.Id;
  j["worldId"] = v.worldId;
  j["index"] = v.index;
  j["IsUnlock"] = v.IsUnlock;
  j["IsCompleted"] = v.IsCompleted;
  j["IsTemp"] = v.IsTemp;
  // Leaving out 0 loses nothing, because an absent member reads back as the default 0.
  if (v.stars > 0) j["stars"] = v.stars;
}

void ReadJson(const json& j, PrefsLevelInfo& v, Recovery* r) {
  progress_json::RequireObject(j, "PrefsLevelInfo");
  ReadField(j, "Id", v.Id, r);
  ReadField(j, "worldId", v.worldId, r);
  ReadField(j, "index", v.index, r);
  ReadField(j, "IsUnlock", v.IsUnlock, r);
  ReadField(j, "IsCompleted", v.IsCompleted, r);
  ReadField(j, "IsTemp", v.IsTemp, r);
  ReadField(j, "stars", v.stars, r);
  // Applies in both reading modes and is not noted as a problem: 7 becomes 3, -2 becomes 0.
  v.stars = std::clamp(v.stars, 0, 3);
}

void from_json(const json& j, PrefsLevelInfo& v) { ReadJson(j, v, nullptr); }

void to_json(ordered_json& j, const PrefsWorldInfo& v) {
  j = ordered_json::object();
  j["worldId"] = v.worldId;
  j["IsUnlock"] = v.IsUnlock;
  j["levels"] = v.levels;
}

void ReadJson(const json& j, PrefsWorldInfo& v, Recovery* r) {
  progress_json::RequireObject(j, "PrefsWorldInfo");
  ReadField(j, "worldId", v.worldId, r);
  ReadField(j, "IsUnlock", v.IsUnlock, r);
  // Has to follow the read of worldId, because the fallback below copies it into replacement
  // levels. If levels[3] is a string, a lenient read puts there a locked, uncompleted level with
  // index 3 and this world's id, so levels[4] is still found at position 4.
  const std::int32_t worldId = v.worldId;
  // An unreadable entry keeps its place: it stands for the level at that index.
  progress_json::ReadRecordList<PrefsLevelInfo>(
      j, "levels", v.levels, r, [](const json& e, PrefsLevelInfo& l, Recovery* rr) { ReadJson(e, l, rr); },
      [worldId](std::size_t i) {
        PrefsLevelInfo level;
        level.worldId = worldId;
        level.index = static_cast<std::int32_t>(i);
        return level;
      });
}

void from_json(const json& j, PrefsWorldInfo& v) { ReadJson(j, v, nullptr); }

void to_json(ordered_json& j, const PrefsGameInfo& v) {
  j = ordered_json::object();
  j["version"] = v.version;
  j["gId"] = static_cast<std::int32_t>(v.gId);
  j["IsUnlock"] = v.IsUnlock;
  j["IsGuide"] = v.IsGuide;
  j["worlds"] = v.worlds;
  j["lastPlayWorldId"] = v.lastPlayWorldId;
  j["lastPlayLevelIndex"] = v.lastPlayLevelIndex;
}

void ReadJson(const json& j, PrefsGameInfo& v, Recovery* r) {
  progress_json::RequireObject(j, "PrefsGameInfo");
  ReadField(j, "version", v.version, r);
  // The kind is stored as a number and read through an integer seeded with the current value, so
  // an absent gId leaves it unchanged.
  std::int32_t gId = static_cast<std::int32_t>(v.gId);
  ReadField(j, "gId", gId, r);
  v.gId = static_cast<GameType>(gId);
  ReadField(j, "IsUnlock", v.IsUnlock, r);
  ReadField(j, "IsGuide", v.IsGuide, r);
  progress_json::ReadRecordList<PrefsWorldInfo>(
      j, "worlds", v.worlds, r, [](const json& e, PrefsWorldInfo& w, Recovery* rr) { ReadJson(e, w, rr); },
      [](std::size_t) { return PrefsWorldInfo{}; });
  ReadField(j, "lastPlayWorldId", v.lastPlayWorldId, r);
  ReadField(j, "lastPlayLevelIndex", v.lastPlayLevelIndex, r);
}

void from_json(const json& j, PrefsGameInfo& v) { ReadJson(j, v, nullptr); }
