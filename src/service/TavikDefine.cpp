/*
 * Maps each service operation to its name and its URL, and reads the deployment settings. The
 * names sit in an array indexed by the enum value, the paths in a map keyed by it, so a new
 * operation needs an entry in both. Settings are read anew on each call, so a changed value
 * applies from the next one.
 */
#include "service/TavikDefine.h"

#include "platform/io/Settings.h"

namespace {

// The order must match the values of OPERATION: QUERY_REWARD is 1 and so stands second. A
// misplaced name would break both lookups.
constexpr const char* kNames[] = {"START_USER_ACCOUNT", "QUERY_REWARD",  "PERFORM_REWARD", "PERFORM_REDRAW",
                                  "REDRAW_HISTORY",     "BATTLE_HEART",  "BATTLE_INFOS",   "REVENGE_INFOS",
                                  "BATTLE_HISTORY",     "BATTLE_START"};
constexpr int kCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));

}  // namespace

const char* OperationName(OPERATION op) {
  const int i = static_cast<int>(op);
  // The range check keeps a value cast from an arbitrary integer from reading past the array.
  return i >= 0 && i < kCount ? kNames[i] : "UNKNOWN";
}

// The match is exact and case-sensitive; "UNKNOWN" is not in the array and gives none.
std::optional<OPERATION> OperationByName(std::string_view name) {
  for (int i = 0; i < kCount; ++i)
    if (name == kNames[i]) return static_cast<OPERATION>(i);
  return std::nullopt;
}

std::string TavikDefine::ipAddress() { return engine::Settings::GetString(kBaseUrlSetting); }
std::string TavikDefine::KEY() { return engine::Settings::GetString(kKeySetting); }
std::string TavikDefine::IV() { return engine::Settings::GetString(kIvSetting); }
std::string TavikDefine::CaFile() { return engine::Settings::GetString(kCaFileSetting); }

const std::map<OPERATION, std::string>& TavikDefine::mURLs() {
  static const std::map<OPERATION, std::string> urls = {
      {OPERATION::START_USER_ACCOUNT, "user/start"}, {OPERATION::QUERY_REWARD, "award/wheel"},
      {OPERATION::PERFORM_REWARD, "credit/wheel"},   {OPERATION::PERFORM_REDRAW, "user/redraw"},
      {OPERATION::REDRAW_HISTORY, "user/history"},   {OPERATION::BATTLE_HEART, "world/heart"},
      {OPERATION::BATTLE_INFOS, "world/user"},       {OPERATION::REVENGE_INFOS, "world/history"},
      {OPERATION::BATTLE_HISTORY, "world/history"},  {OPERATION::BATTLE_START, "world/add"},
  };
  return urls;
}

std::string TavikDefine::Url(OPERATION op) {
  const std::string base = ipAddress();
  const auto it = mURLs().find(op);
  if (base.empty() || it == mURLs().end()) return "";
  // Joined without a separator, so the base must end in "/": a base ending in "fc/" gives
  // "fc/user/start".
  return base + it->second;
}
