/*
 * Turns a placement into its text through a table indexed by the enum value, so the names must
 * stay in the order of the enum.
 */
#include "ads/AnalyticsPlace.h"

#include <array>

std::string ToString(AnalyticsPlace place) {
  static constexpr std::array<const char*, 19> kNames = {
      "Init",         "LevelComplete", "LevelStart",    "LevelReStart", "LevelItemAutoUse",
      "LevelItemManulUse", "Revive",   "ReviveBox",     "ReviveGameStart", "RewardLogin",
      "CollectInGame", "AutoRecovery", "Shop",          "CoinExchange", "FirstReward",
      "AppResume",    "LevelBox",      "RewardBox",     "CheckUpdate"};
  // A negative value becomes a huge index, fails the bound check and comes out as its number: -1
  // gives "-1".
  const auto index = static_cast<std::size_t>(place);
  return index < kNames.size() ? kNames[index] : std::to_string(static_cast<int>(place));
}
