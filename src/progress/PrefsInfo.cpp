#include "progress/PrefsInfo.h"

#include <nlohmann/json.hpp>

#include "progress/JsonFields.h"

using nlohmann::json;
using nlohmann::ordered_json;
using progress_json::ReadField;

void to_json(ordered_json& j, const PrefsUserInfo& v) {
  j = ordered_json::object();
  j["vit"] = v.vit;
  j["star"] = v.star;
  j["coin"] = v.coin;
}

void from_json(const json& j, PrefsUserInfo& v) {
  progress_json::RequireObject(j, "PrefsUserInfo");
  ReadField(j, "vit", v.vit);
  ReadField(j, "star", v.star);
  ReadField(j, "coin", v.coin);
}

void to_json(ordered_json& j, const PrefsInfo& v) {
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

void from_json(const json& j, PrefsInfo& v) {
  progress_json::RequireObject(j, "PrefsInfo");
  ReadField(j, "version", v.version);
  ReadField(j, "games", v.games);
  ReadField(j, "user", v.user);
  ReadField(j, "daily", v.daily);
  std::int32_t lastPlayGame = static_cast<std::int32_t>(v.lastPlayGame);
  ReadField(j, "lastPlayGame", lastPlayGame);
  v.lastPlayGame = static_cast<GameType>(lastPlayGame);
  ReadField(j, "hasFreeHint", v.hasFreeHint);
  ReadField(j, "hasFreeRedPack", v.hasFreeRedPack);
  ReadField(j, "lastRecoverVitTime", v.lastRecoverVitTime);
  ReadField(j, "hasFinishTutorial", v.hasFinishTutorial);
}
