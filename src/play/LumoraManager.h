#pragma once
// The manager of the LUMORA game kind: its world and level lists (the configuration table's
// records plus the generated levels it appends when the configured ones run out), the
// current play's GameInfo, and playing a level in the play scene "GameLUMORA".
//
//   LumoraManager::Instance().DisposeTempConfig(prefsGameInfo, worldId, levelIndex);
//   IConfigLevel* next = ConfigExtend::GetLevel(LumoraManager::Instance(), worldId, levelIndex + 1);

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <vector>

#include "config/GameConfigLevel.h"
#include "config/IGameConfig.h"
#include "play/IGameMgr.h"
#include "util/Singleton.h"

struct PrefsGameInfo;

class LumoraManager : public Singleton<LumoraManager>, public IGameMgr, public IGameConfig {
public:
  static constexpr float kResurgenceSeconds = 60;
  static constexpr const char* kSceneName = "GameLUMORA";

  LumoraManager();
  ~LumoraManager() override;

  // The configuration's worlds and levels, taken from the loaded table on first read; the
  // level list also holds the generated levels. Empty while no table is loaded.
  const std::vector<IConfigWorld*>& Worlds() override;
  const std::vector<IConfigLevel*>& Levels() override;

  // A new level owned by this manager, copied from `model` under the id `uid` (marked
  // generated when `isTemp`). It is not added to the level list.
  IConfigLevel* Create(std::int32_t uid, const IConfigLevel& model, bool isTemp);

  GameInfo& GetGameInfo() override { return gameInfo; }
  void Preload() override {}
  // Sets the GameInfo, then resets the running play when the play scene is active, or loads
  // the play scene behind the loading cover (its controller starts the play).
  void PlayGame(std::int32_t worldId, std::int32_t levelIndex, GameInfo::MODE mode) override;
  // The running play continues with kResurgenceSeconds more.
  void ResurgenceGame() override;

  // Keeps generated levels ahead of (currentWorldId, currentLevelIndex): first recreates the
  // generated levels that `prefsGameInfo` lists for the world beyond the configured ones,
  // then appends new ones (also to the stored world) until two levels follow the current one.
  void DisposeTempConfig(PrefsGameInfo& prefsGameInfo, std::int32_t currentWorldId, std::int32_t currentLevelIndex);

  // A level drawn at random, without repeats, from the pool of models; an empty pool is
  // refilled with every entry of the level list.
  IConfigLevel* RandomGet();

  // The pool of levels not yet used as models.
  const std::vector<IConfigLevel*>& tempLevels() const { return tempLevels_; }
  // Seeds the draws of RandomGet (a fresh manager seeds from the device).
  void SeedRandom(std::uint32_t seed) { random_.seed(seed); }

private:
  void BuildLists();
  // Draws a model and appends a generated level with the next uId to the level list; its
  // world forgets its cached level array. Returns the new level.
  peskel::GameConfigLevel* AppendGenerated();

  GameInfo gameInfo;
  bool built_ = false;
  std::vector<IConfigWorld*> worlds_;
  std::vector<IConfigLevel*> levels_;
  std::vector<IConfigLevel*> tempLevels_;
  std::deque<peskel::GameConfigLevel> created_;  // generated levels; never moved
  std::mt19937 random_;
};
