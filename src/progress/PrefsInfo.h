#pragma once
// The player's progress document, stored as one JSON text in the save file: the
// currencies, the progress of each game kind, the daily calendar and a few one-time flags.

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "config/GameType.h"
#include "progress/DailyInfo.h"
#include "progress/PrefsGameInfo.h"

struct PrefsUserInfo {
  std::int32_t vit = 0;
  std::int32_t star = 0;
  std::int32_t coin = 0;

  bool operator==(const PrefsUserInfo&) const = default;
};

struct PrefsInfo {
  std::int32_t version = 0;  // 0: never initialised
  std::vector<PrefsGameInfo> games;
  PrefsUserInfo user;
  DailyInfo daily;
  GameType lastPlayGame = GameType::UNKNOW;
  bool hasFreeHint = true;
  bool hasFreeRedPack = true;
  std::int64_t lastRecoverVitTime = 0;  // Unix seconds (UTC) of the last refill step
  bool hasFinishTutorial = false;

  bool operator==(const PrefsInfo&) const = default;
};

// Members absent from the JSON keep their defaults; a member of the wrong type raises
// nlohmann::json::exception. ReadJson with a Recovery reads leniently instead: a member that
// cannot be read keeps the value it had and is noted (JsonFields.h).
void ReadJson(const nlohmann::json& j, PrefsUserInfo& v, progress_json::Recovery* recovery);
void ReadJson(const nlohmann::json& j, PrefsInfo& v, progress_json::Recovery* recovery);
void to_json(nlohmann::ordered_json& j, const PrefsUserInfo& v);
void from_json(const nlohmann::json& j, PrefsUserInfo& v);
void to_json(nlohmann::ordered_json& j, const PrefsInfo& v);
void from_json(const nlohmann::json& j, PrefsInfo& v);
