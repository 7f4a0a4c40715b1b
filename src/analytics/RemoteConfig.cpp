/*
 * Turns the text of the remote settings into the one current RemoteConfig. Init parses into a
 * separate object and assigns it to Instance() only after the whole text has been read, so a bad
 * member cannot leave a mix of old and new values. The two nested sections go through the
 * from_json functions, which the JSON library finds by their argument type. They are held by
 * shared pointers, and the inst() accessors fill in a section that is still absent.
 */
#include "analytics/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include "analytics/ThirdSDK.h"
#include "platform/core/Log.h"
#include "platform/io/JsonRead.h"
#include "util/JsonField.h"

namespace {

RemoteConfig Parse(const std::string& text) {
  const nlohmann::json j = engine::ParseJson(text);
  // Valid JSON that is not an object, such as [1, 2], is raised as an exception here, so Init
  // takes the same failure path as for any other unreadable text.
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "the remote settings must be a JSON object", &j);
  RemoteConfig config;
  util::ReadJsonField(j, "APP_RESUME_TIME_AD", config.APP_RESUME_TIME_AD);
  util::ReadJsonField(j, "isEnableH5", config.isEnableH5);
  util::ReadJsonField(j, "isEnableRP", config.isEnableRP);
  util::ReadJsonField(j, "intAdTimeDt", config.intAdTimeDt);
  util::ReadJsonField(j, "levelLimitFinishLevelRed", config.levelLimitFinishLevelRed);
  // A missing section and an explicit null are treated alike: the pointer stays empty and
  // TavikConfig::inst() creates the defaults on first use.
  if (auto it = j.find("tavikConfig"); it != j.end() && !it->is_null())
    config.tavikConfig = std::make_shared<TavikConfig>(it->get<TavikConfig>());
  if (auto it = j.find("battleConfig"); it != j.end() && !it->is_null())
    config.battleConfig = std::make_shared<BattleConfig>(it->get<BattleConfig>());
  return config;
}

void RequireObject(const nlohmann::json& j, const char* what) {
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, std::string(what) + " must be a JSON object", &j);
}

}  // namespace

bool RemoteConfig::Init(const std::string& json) {
  if (json.empty()) {
    Instance() = RemoteConfig();
    return true;
  }
  try {
    Instance() = Parse(json);
    return true;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("RemoteConfig: ") + e.what() + "\n" + engine::ExceptionTypeName(e) +
                         "; the default settings are used");
    Instance() = RemoteConfig();
    ThirdSDK::Instance().RecordException(e);
    return false;
  }
}

// The reference points into the current settings. Do not keep it across RemoteConfig::Init, which
// replaces the shared pointer and may destroy the section; ask again instead.
TavikConfig& TavikConfig::inst() {
  RemoteConfig& config = RemoteConfig::Instance();
  if (!config.tavikConfig) config.tavikConfig = std::make_shared<TavikConfig>();
  return *config.tavikConfig;
}

BattleConfig& BattleConfig::inst() {
  RemoteConfig& config = RemoteConfig::Instance();
  if (!config.battleConfig) config.battleConfig = std::make_shared<BattleConfig>();
  return *config.battleConfig;
}

void from_json(const nlohmann::json& j, TavikConfig& config) {
  RequireObject(j, "tavikConfig");
  // Resets the target first, so members absent from the object end at their defaults even when
  // config held other values before.
  config = TavikConfig{};
  util::ReadJsonField(j, "ControlStep1Lv", config.ControlStep1Lv);
  util::ReadJsonField(j, "ControlStep1Value", config.ControlStep1Value);
  util::ReadJsonField(j, "ControlStep2Lv", config.ControlStep2Lv);
  util::ReadJsonField(j, "ControlStep2Value", config.ControlStep2Value);
  util::ReadJsonField(j, "ControlStep3Lv", config.ControlStep3Lv);
  util::ReadJsonField(j, "ControlStep3Value", config.ControlStep3Value);
  util::ReadJsonField(j, "ActiveNotice", config.ActiveNotice);
  util::ReadJsonField(j, "RedPackMinValue", config.RedPackMinValue);
  util::ReadJsonField(j, "RedPackMaxValue", config.RedPackMaxValue);
}

void from_json(const nlohmann::json& j, BattleConfig& config) {
  RequireObject(j, "battleConfig");
  config = BattleConfig{};
  util::ReadJsonField(j, "changeGroupTimeDt", config.changeGroupTimeDt);
  util::ReadJsonField(j, "HEART_DT_MIN", config.HEART_DT_MIN);
  util::ReadJsonField(j, "HEART_DT_MAX", config.HEART_DT_MAX);
}
