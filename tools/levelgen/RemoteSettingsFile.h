#pragma once
// The remote settings file of a server set: the JSON object the game fetches from the
// content server at kRemoteSettingsFile below its base URL, here with every member at the
// game's built-in default, for the operator to edit.

#include <nlohmann/json.hpp>

namespace levelgen {

inline constexpr const char* kRemoteSettingsFile = "assets/Lumoras/android_config_new.json";

nlohmann::ordered_json DefaultRemoteSettings();

}  // namespace levelgen
