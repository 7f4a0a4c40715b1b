#pragma once
// The configuration table: game-wide constants, the daily challenge bands, the worlds in
// display and play order and all levels of all worlds in play order. The lists never move
// their elements (std::deque), so pointers to records stay valid while the table lives.

#include <cstdint>
#include <deque>
#include <optional>

#include "config/GameConfigLevel.h"
#include "config/GameConfigWorld.h"

namespace peskel {

class GameConfigConstant {
public:
  std::int32_t PUSH_DAILY_LEVEL() const { return PUSH_DAILY_LEVEL_; }
  void SetPUSH_DAILY_LEVEL(std::int32_t v) { PUSH_DAILY_LEVEL_ = v; }

private:
  std::int32_t PUSH_DAILY_LEVEL_ = 0;
};

// One difficulty band of the daily challenge.
class GameConfigDailyMatch {
public:
  enum class MODE : std::int32_t { EASY = 0, NORMAL = 1, HARD = 2, HELL = 3 };

  std::int32_t uId() const { return uId_; }
  std::int32_t mode() const { return mode_; }  // a MODE value
  std::int32_t unlockStar() const { return unlockStar_; }
  std::int32_t minLevel() const { return minLevel_; }
  std::int32_t maxLevel() const { return maxLevel_; }

  void SetUId(std::int32_t v) { uId_ = v; }
  void SetMode(std::int32_t v) { mode_ = v; }
  void SetMode(MODE v) { mode_ = static_cast<std::int32_t>(v); }
  void SetUnlockStar(std::int32_t v) { unlockStar_ = v; }
  void SetMinLevel(std::int32_t v) { minLevel_ = v; }
  void SetMaxLevel(std::int32_t v) { maxLevel_ = v; }

private:
  std::int32_t uId_ = 0;
  std::int32_t mode_ = 0;
  std::int32_t unlockStar_ = 0;
  std::int32_t minLevel_ = 0;
  std::int32_t maxLevel_ = 0;
};

class GameConfigAll {
public:
  // None unless the table holds the constants.
  const std::optional<GameConfigConstant>& constants() const { return constants_; }
  std::optional<GameConfigConstant>& constants() { return constants_; }

  std::deque<GameConfigDailyMatch>& dailyMatchs() { return dailyMatchs_; }
  const std::deque<GameConfigDailyMatch>& dailyMatchs() const { return dailyMatchs_; }
  std::deque<GameConfigWorld>& worlds() { return worlds_; }
  const std::deque<GameConfigWorld>& worlds() const { return worlds_; }
  std::deque<GameConfigLevel>& levels() { return levels_; }
  const std::deque<GameConfigLevel>& levels() const { return levels_; }

private:
  std::optional<GameConfigConstant> constants_;
  std::deque<GameConfigDailyMatch> dailyMatchs_;
  std::deque<GameConfigWorld> worlds_;
  std::deque<GameConfigLevel> levels_;
};

}  // namespace peskel
