#pragma once
// AnalyticsPlace: the ad placement names; the name of a value is the text sent as "source".

#include <string>

enum class AnalyticsPlace : int {
  Init = 0,
  LevelComplete = 1,
  LevelStart = 2,
  LevelReStart = 3,
  LevelItemAutoUse = 4,
  LevelItemManulUse = 5,
  Revive = 6,
  ReviveBox = 7,
  ReviveGameStart = 8,
  RewardLogin = 9,
  CollectInGame = 10,
  AutoRecovery = 11,
  Shop = 12,
  CoinExchange = 13,
  FirstReward = 14,
  AppResume = 15,
  LevelBox = 16,
  RewardBox = 17,
  CheckUpdate = 18,
};

// The value's name ("LevelComplete"); the number as text for a value without a name.
std::string ToString(AnalyticsPlace place);
