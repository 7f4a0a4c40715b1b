/*
 * Loads the configuration table, holds it in one static owner and answers lookups over it. Both
 * Init overloads run LoadSequence, whose callback hands the bytes to LoadData and then reports the
 * outcome. Lookups go through Table(), which throws while no table is held. Pointers they return
 * point into the table and end with it, when a later load replaces it or the host resets.
 */
#include "config/PeskelConfig.h"

#include <stdexcept>

#include "config/GameConfigTable.h"
#include "platform/core/Host.h"
#include "resources/Res.h"
#include "resources/TextAsset.h"
#include "util/GameUtil.h"

std::unique_ptr<peskel::GameConfigAll>& PeskelConfig::ConfigAll() {
  static std::unique_ptr<peskel::GameConfigAll> table;
  static bool hooked = false;
  // Registers the reset handler once, however often the table is asked for.
  if (!hooked) {
    hooked = true;
    engine::OnHostReset([] { table.reset(); });
  }
  return table;
}

peskel::GameConfigAll& PeskelConfig::Table() {
  peskel::GameConfigAll* table = getConfig();
  if (!table) throw std::logic_error("PeskelConfig: the configuration table is not loaded");
  return *table;
}

peskel::GameConfigAll* PeskelConfig::getConfig() {
  GetSingleton();
  return ConfigAll().get();
}

void PeskelConfig::Init(std::function<void()> complete) {
  engine::Sequences::Start(Handle(), LoadSequence(std::move(complete), {}));
}

void PeskelConfig::Init(std::function<void()> complete, std::function<void(const std::string&)> onFailed) {
  engine::Sequences::Start(Handle(), LoadSequence(std::move(complete), std::move(onFailed)));
}

engine::Sequence PeskelConfig::LoadSequence(std::function<void()> complete,
                                            std::function<void(const std::string&)> onFailed) {
  // Cleared first, so that on a repeated Init the wait at the end does not pass on the earlier
  // load's flag.
  isLoaded_ = false;
  engine::Ref<PeskelConfig> self(this);
  Res::LoadAsync<TextAsset>(
      "Data/GameConfig", LoadType::TXT_BYTES, ResUser(this),
      [self, complete = std::move(complete), onFailed = std::move(onFailed)](std::shared_ptr<TextAsset> asset) {
        PeskelConfig* config = self.get();
        if (!config) return;
        std::string error;
        if (!asset) {
          error = "no configuration table \"Data/GameConfig\"";
          GameUtil::LogError("PeskelConfig: " + error);
        } else {
          // Only a table that was read replaces the one held.
          const auto* before = ConfigAll().get();
          config->LoadData(asset->data);
          // LoadData returns nothing, so success shows as a changed pointer. The new table is
          // built while the old one still exists, so their addresses differ.
          if (ConfigAll().get() == before) error = "the configuration table \"Data/GameConfig\" does not decode";
        }
        // Set on failure too, or the sequence would wait for ever: it means the load has ended,
        // not that a table is held.
        config->isLoaded_ = true;
        // An error without an `onFailed` handler still reaches `complete`, which is what the
        // one-argument Init relies on.
        if (!error.empty() && onFailed)
          onFailed(error);
        else if (complete)
          complete();
      },
      Res::GROUP_DATA);
  co_await engine::WaitUntil([this] { return isLoaded_; });
}

void PeskelConfig::LoadData(std::string_view bytes) {
  peskel::GameConfigDecodeResult result = peskel::DecodeGameConfigTable(bytes);
  if (!result.table) {
    GameUtil::LogError("PeskelConfig: \"Data/GameConfig\" is not read, " + result.error);
    return;
  }
  ConfigAll() = std::move(result.table);
}

peskel::GameConfigDailyMatch* PeskelConfig::GetDailyMatch(peskel::GameConfigDailyMatch::MODE mode) {
  for (auto& band : Table().dailyMatchs())
    if (band.mode() == static_cast<std::int32_t>(mode)) return &band;
  return nullptr;
}

std::string PeskelConfig::GetNextGroupName(std::int32_t preGroupId) {
  for (const auto& level : Table().levels())
    if (static_cast<std::int64_t>(level.groupId()) == static_cast<std::int64_t>(preGroupId) + 1)
      return level.groupName();
  return "";
}

peskel::GameConfigLevel* PeskelConfig::GetLastLevelInGroup(const peskel::GameConfigLevel& config) {
  peskel::GameConfigLevel* last = nullptr;
  for (auto& level : Table().levels())
    if (level.groupId() == config.groupId()) last = &level;
  return last;
}

bool PeskelConfig::IsFirstLevelInGroup(const peskel::GameConfigLevel& config) {
  for (const auto& level : Table().levels())
    if (level.groupId() == config.groupId()) return &level == &config;
  return false;
}
