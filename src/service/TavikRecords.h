#pragma once
// The records the service exchanges: request bodies, the reply envelope and the reply
// payloads of the account operations. Each is a plain struct serialised as a JSON object by
// its member names (to_json / from_json, found by argument-dependent lookup, so
// nlohmann::json(record) and json.get<Record>() work). Reading a reply, an absent or null
// member keeps the default below; a member of the wrong kind throws nlohmann::json::exception.
// Money is in hundredths of a yuan; times are UTC milliseconds since 1970.
//
// The battle records live with the battle model; they derive from BasePostInfo and follow
// the same rules.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The body every request carries: the app version as a number.
struct BasePostInfo {
  int version = 0;

  // The app version text (Device::AppVersion) with every "." removed, read as a decimal
  // number: "1.0.12" gives 1012; a text that is not digits and dots gives 0.
  static int CurrentVersion();
  static int VersionOf(const std::string& versionText);
};

// The device record of the login, made once per installation.
struct PostUserInfo {
  std::string location = "CN";
  std::string macAddress;
  std::string uuid;
  std::string advertisingId;
  int product = 1;
  int version = 0;
};

struct PostRewardInfo : BasePostInfo {
  std::string lang = "zh";
};

// A withdrawal: the player's Alipay account, phone number and name (personal: never logged).
struct PostRedrawInfo : BasePostInfo {
  std::string payNumber;
  std::string phoneNumber;
  std::string name;
};

// The reply envelope: code 200 is success, msg the error text, data the payload.
struct HttpPackage {
  static constexpr int kSuccess = 200;
  int code = 0;
  std::string msg;
  nlohmann::json data;
};

// The reply of the cash operations.
struct BaseResponseInfo {
  int total = 0;   // account cash
  int credit = 0;  // cash of this reward
  int status = 0;  // withdrawal status, BaseConfig codes
  std::string text;  // a message to show when not empty
};

// One withdrawal of the history.
struct RedrawHistoryData {
  std::string redrawM;     // order number
  std::int64_t bonusT = 0;  // when, UTC milliseconds
};

// The reply of "user/start".
struct UserAccountSettings {
  int id = 0;
  std::string token;
  bool newUser = false;
  int total = 0;
  int videoMax = 0;
  int wheelMax = 0;
  int videoCount = 0;
  int wheelCount = 0;
  int bonusCount = 0;
  int bonusMax = 100;
  int status = 0;
  std::string text;
  int redraw = 0;  // the withdrawal amount
};

void to_json(nlohmann::json& j, const BasePostInfo& r);
void from_json(const nlohmann::json& j, BasePostInfo& r);
void to_json(nlohmann::json& j, const PostUserInfo& r);
void from_json(const nlohmann::json& j, PostUserInfo& r);
void to_json(nlohmann::json& j, const PostRewardInfo& r);
void from_json(const nlohmann::json& j, PostRewardInfo& r);
void to_json(nlohmann::json& j, const PostRedrawInfo& r);
void from_json(const nlohmann::json& j, PostRedrawInfo& r);
void to_json(nlohmann::json& j, const HttpPackage& r);
void from_json(const nlohmann::json& j, HttpPackage& r);
void to_json(nlohmann::json& j, const BaseResponseInfo& r);
void from_json(const nlohmann::json& j, BaseResponseInfo& r);
void to_json(nlohmann::json& j, const RedrawHistoryData& r);
void from_json(const nlohmann::json& j, RedrawHistoryData& r);
void to_json(nlohmann::json& j, const UserAccountSettings& r);
void from_json(const nlohmann::json& j, UserAccountSettings& r);
