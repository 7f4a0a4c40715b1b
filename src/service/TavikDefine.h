#pragma once
// The operations of the maker's service and where they live. Each operation is also the key
// of its reply on the message bus (ui/Message.h): a listener of OPERATION::QUERY_REWARD gets
// the decoded reply record, or an empty payload when the request failed.
//
// The base URL, the key and the initialisation vector are deployment settings
// (platform/io/Settings.h), shared with the service:
//   "serviceBaseUrl"  the API base, ending in "/next/api/app/fc/" (empty: the service is not
//                     reachable and nothing is sent)
//   "serviceKey"      the cipher key text (its MD5 digest is the AES-128 key)
//   "serviceIv"       the 16-character initialisation vector
//   "serviceCaFile"   a CA bundle to trust for HTTPS instead of the system's (empty: the
//                     system's)

#include <map>
#include <optional>
#include <string>
#include <string_view>

enum class OPERATION : int {
  START_USER_ACCOUNT = 0,
  QUERY_REWARD = 1,
  PERFORM_REWARD = 2,
  PERFORM_REDRAW = 3,
  REDRAW_HISTORY = 4,
  BATTLE_HEART = 5,
  BATTLE_INFOS = 6,
  REVENGE_INFOS = 7,
  BATTLE_HISTORY = 8,
  BATTLE_START = 9,
};

// "START_USER_ACCOUNT" ... "BATTLE_START"; "UNKNOWN" for a value outside the enumeration.
const char* OperationName(OPERATION op);
// The operation of a name, none for an unknown name.
std::optional<OPERATION> OperationByName(std::string_view name);

struct TavikDefine {
  static constexpr const char* kBaseUrlSetting = "serviceBaseUrl";
  static constexpr const char* kKeySetting = "serviceKey";
  static constexpr const char* kIvSetting = "serviceIv";
  static constexpr const char* kCaFileSetting = "serviceCaFile";
  // The path of the API under the service host.
  static constexpr const char* kApiPath = "/next/api/app/fc/";

  static std::string ipAddress();
  static std::string KEY();
  static std::string IV();
  static std::string CaFile();
  // Operation -> path under ipAddress ("user/start", ...). REVENGE_INFOS and BATTLE_HISTORY
  // share "world/history".
  static const std::map<OPERATION, std::string>& mURLs();
  // ipAddress + the operation's path; empty when the base URL is not set.
  static std::string Url(OPERATION op);
};
