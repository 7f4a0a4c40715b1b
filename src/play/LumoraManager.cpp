/*
 * Serves a world list and a level list built lazily from the configuration table, and extends the
 * level list with copies of randomly drawn levels as the player nears its end. DisposeTempConfig
 * drives that growth through AppendGenerated, which draws a model with RandomGet, copies it with
 * Create and pushes the copy onto the list. Playing a level goes through the shared gameInfo,
 * either to the live controller or to a scene load.
 */
#include "play/LumoraManager.h"

#include <algorithm>

#include "config/ConfigExtend.h"
#include "config/PeskelConfig.h"
#include "launch/scenes/SceneMgr.h"
#include "play/LumoraGameController.h"
#include "progress/PrefsGameInfo.h"
#include "util/GameUtil.h"

LumoraManager::LumoraManager() : random_(std::random_device{}()) {}

LumoraManager::~LumoraManager() = default;

void LumoraManager::BuildLists() {
  if (built_) return;
  peskel::GameConfigAll* table = PeskelConfig::getConfig();
  // built_ stays false here, so the next read tries again instead of keeping empty lists for good.
  if (!table) return;  // read again once a table is loaded
  built_ = true;
  worlds_ = ConfigExtend::ToWorlds(table->worlds());
  levels_ = ConfigExtend::ToLevels(table->levels());
}

const std::vector<IConfigWorld*>& LumoraManager::Worlds() {
  BuildLists();
  return worlds_;
}

const std::vector<IConfigLevel*>& LumoraManager::Levels() {
  BuildLists();
  return levels_;
}

IConfigLevel* LumoraManager::Create(std::int32_t uid, const IConfigLevel& model, bool isTemp) {
  // The lists hold raw pointers into created_; a deque's emplace_back leaves existing elements
  // where they are, which a vector would not.
  peskel::GameConfigLevel& level = created_.emplace_back();
  level.Fill(uid, model, isTemp);
  return &level;
}

void LumoraManager::PlayGame(std::int32_t worldId, std::int32_t levelIndex, GameInfo::MODE mode) {
  // Must come before the reset, which starts a play of the current level.
  gameInfo.SetGameInfo(worldId, levelIndex, mode);
  if (SceneMgr::activeSceneName == kSceneName && Games::Lumora::LumoraGameController::HasInstance()) {
    Games::Lumora::LumoraGameController::Instance().ResetGame();
    return;
  }
  SceneMgr::LoadSceneAsync(kSceneName, true);
}

void LumoraManager::ResurgenceGame() {
  if (Games::Lumora::LumoraGameController::HasInstance())
    Games::Lumora::LumoraGameController::Instance().ResurgenceGame(static_cast<std::int32_t>(kResurgenceSeconds));
}

IConfigLevel* LumoraManager::RandomGet() {
  // The pool is a copy, so erasing a drawn entry leaves the level list intact. A refill also takes
  // in levels generated so far.
  if (tempLevels_.empty()) tempLevels_ = Levels();
  if (tempLevels_.empty()) return nullptr;
  std::uniform_int_distribution<std::size_t> pick(0, tempLevels_.size() - 1);
  auto at = tempLevels_.begin() + static_cast<std::ptrdiff_t>(pick(random_));
  IConfigLevel* level = *at;
  tempLevels_.erase(at);
  return level;
}

peskel::GameConfigLevel* LumoraManager::AppendGenerated() {
  BuildLists();
  if (levels_.empty()) return nullptr;  // nothing to copy from
  IConfigLevel* model = RandomGet();
  // The model is non-null because levels_ is not empty, so RandomGet can refill its pool. Ids run
  // on from the last entry: after 120 comes 121.
  auto* level = static_cast<peskel::GameConfigLevel*>(Create(levels_.back()->uId() + 1, *model, true));
  levels_.push_back(level);
  if (IConfigWorld* world = ConfigExtend::GetWorld(*this, level->worldId())) world->Dispose();
  return level;
}

void LumoraManager::DisposeTempConfig(PrefsGameInfo& prefsGameInfo, std::int32_t currentWorldId,
                                      std::int32_t currentLevelIndex) {
  BuildLists();
  PrefsWorldInfo* stored = prefsGameInfo.GetWorld(currentWorldId);

  // The generated levels of earlier runs: the stored world lists more levels than there are.
  if (stored && levels_.size() < stored->levels.size()) {
    // Nothing is added to the stored world here, since it already lists these levels.
    while (levels_.size() < stored->levels.size())
      if (!AppendGenerated()) break;
    if (IConfigWorld* world = ConfigExtend::GetWorld(*this, currentWorldId)) world->Dispose();
  }

  // With 10 levels, index 7 gives k = -1 and nothing is appended; index 8 gives 0 and one is
  // appended; index 9 gives 1 and two are.
  std::int32_t k = currentLevelIndex + 2 - static_cast<std::int32_t>(levels_.size());
  GameUtil::LogFormat(">>>>>>>>>>{0}-{1}      {2}", currentWorldId, currentLevelIndex, k);
  if (k < 0) return;

  for (std::int32_t i = 0; i <= k; ++i) {
    peskel::GameConfigLevel* level = AppendGenerated();
    if (!level) return;
    stored = prefsGameInfo.GetWorld(currentWorldId);  // the list may have been rebuilt
    if (!stored) continue;
    PrefsLevelInfo entry;
    entry.Id = level->uId();
    entry.worldId = level->worldId();
    // Stays -1 when the level is not found in its world's list.
    entry.index = -1;
    if (IConfigWorld* world = ConfigExtend::GetWorld(*this, level->worldId())) {
      const auto& levels = world->Levels();
      auto at = std::find(levels.begin(), levels.end(), static_cast<IConfigLevel*>(level));
      if (at != levels.end()) entry.index = static_cast<std::int32_t>(at - levels.begin());
    }
    entry.IsTemp = true;
    stored->levels.push_back(entry);
  }
}
