/*
 * Converts the progress record and its currency part to and from JSON. Both from_json overloads
 * call the matching ReadJson with a null Recovery, so strict and lenient reading share one list of
 * members. A member added to a struct needs a line in its to_json and another in its ReadJson
 * under the same key, or its value is lost between a save and the next load.
 */
#include "progress/PrefsInfo.h"

#include <nlohmann/json.hpp>

#include "progress/JsonFields.h"

using nlohmann::json;
using nlohmann::ordered_json;
using progress_json::ReadField;
using progress_json::Recovery;

void to_json(ordered_json& j, const PrefsUserInfo& v) {
  j = ordered_json::object();
  j["vit"] = v.vit;
  j["star"] = v.star;
  j["coin"] = v.coin;
}

void ReadJson(const json& j, PrefsUserInfo& v, Recovery* r) {
  progress_json::RequireObject(j, "PrefsUserInfo");
  ReadField(j, "vit", v.vit, r);
  ReadField(j, "star", v.star, r);
  ReadField(j, "coin", v.coin, r);
}

void from_json(const json& j, PrefsUserInfo& v) { ReadJson(j, v, nullptr); }

void to_json(ordered_json& j, const PrefsInfo& v) {
  // Starting from a new object drops whatever j held; the keys then keep the order of the
  // assignments below.
  j = ordered_json::object();
  j["version"] = v.version;
  j["games"] = v.games;
  j["user"] = v.user;
  j["daily"] = v.daily;
  j["lastPlayGame"] = static_cast<std::int32_t>(v.lastPlayGame);
  j["hasFreeHint"] = v.hasFreeHint;
  j["hasFreeRedPack"] = v.hasFreeRedPack;
  j["lastRecoverVitTime"] = v.lastRecoverVitTime;
  j["hasFinishTutorial"] = v.hasFinishTutorial;
}

void ReadJson(const json& j, PrefsInfo& v, Recovery* r) {
  progress_json::RequireObject(j, "PrefsInfo");
  ReadField(j, "version", v.version, r);
  // The last lambda ignores the index it is given, so each position gets the same default
  // PrefsGameInfo.
  progress_json::ReadRecordList<PrefsGameInfo>(
      j, "games", v.games, r, [](const json& e, PrefsGameInfo& g, Recovery* rr) { ReadJson(e, g, rr); },
      [](std::size_t) { return PrefsGameInfo{}; });
  progress_json::ReadRecord(j, "user", v.user, r,
                            [](const json& e, PrefsUserInfo& u, Recovery* rr) { ReadJson(e, u, rr); });
  progress_json::ReadRecord(j, "daily", v.daily, r, [](const json& e, DailyInfo& d, Recovery* rr) { ReadJson(e, d, rr); });
  // Seeded with the current value, so an absent key casts the same game kind back.
  std::int32_t lastPlayGame = static_cast<std::int32_t>(v.lastPlayGame);
  ReadField(j, "lastPlayGame", lastPlayGame, r);
  v.lastPlayGame = static_cast<GameType>(lastPlayGame);
  ReadField(j, "hasFreeHint", v.hasFreeHint, r);
  ReadField(j, "hasFreeRedPack", v.hasFreeRedPack, r);
  ReadField(j, "lastRecoverVitTime", v.lastRecoverVitTime, r);
  ReadField(j, "hasFinishTutorial", v.hasFinishTutorial, r);
}

void from_json(const json& j, PrefsInfo& v) { ReadJson(j, v, nullptr); }
