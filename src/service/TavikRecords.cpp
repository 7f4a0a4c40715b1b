/*
 * Maps each service record to a JSON object and back. The to_json functions build the object from
 * member names, and the from_json functions first insist on an object and then read field by
 * field, throwing on a wrong shape so that the caller's catch can treat the reply as unreadable. A
 * member has to be spelled the same in both directions.
 */
#include "service/TavikRecords.h"

#include <cctype>

#include "platform/device/Device.h"
#include "util/JsonField.h"

using nlohmann::json;
using util::ReadJsonField;

namespace {

// A reply record must be an object; anything else is a payload of the wrong shape.
void RequireObject(const json& j, const char* what) {
  // 302 is the id nlohmann::json uses for a value of the wrong type. The exception derives from
  // std::exception, which is what the reply handlers catch.
  if (!j.is_object()) throw json::type_error::create(302, std::string(what) + " must be a JSON object", &j);
}

}  // namespace

// Dots are dropped without padding, so "2.10" and "21.0" both give 210 and numbers compare
// sensibly only between texts of the same layout. "1.2b" gives 0.
int BasePostInfo::VersionOf(const std::string& versionText) {
  std::string digits;
  for (char c : versionText) {
    if (c == '.') continue;
    // isdigit is undefined for negative values, which a plain char can hold for non-ASCII text.
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    digits += c;
  }
  // Nine digits reach at most 999999999, which fits an int; a tenth could make std::stoi throw.
  if (digits.empty() || digits.size() > 9) return 0;
  return std::stoi(digits);
}

int BasePostInfo::CurrentVersion() { return VersionOf(engine::Device::AppVersion()); }

// A braced list of pairs that each start with a string becomes an object, even when it holds one
// pair.
void to_json(json& j, const BasePostInfo& r) { j = json{{"version", r.version}}; }
void from_json(const json& j, BasePostInfo& r) {
  RequireObject(j, "BasePostInfo");
  ReadJsonField(j, "version", r.version);
}

void to_json(json& j, const PostUserInfo& r) {
  j = json{{"location", r.location},           {"macAddress", r.macAddress}, {"uuid", r.uuid},
           {"advertisingId", r.advertisingId}, {"product", r.product},       {"version", r.version}};
}
void from_json(const json& j, PostUserInfo& r) {
  RequireObject(j, "PostUserInfo");
  ReadJsonField(j, "location", r.location);
  ReadJsonField(j, "macAddress", r.macAddress);
  ReadJsonField(j, "uuid", r.uuid);
  ReadJsonField(j, "advertisingId", r.advertisingId);
  ReadJsonField(j, "product", r.product);
  ReadJsonField(j, "version", r.version);
}

// Writes the inherited version itself, because assigning j would discard whatever the base
// overload had put there.
void to_json(json& j, const PostRewardInfo& r) { j = json{{"version", r.version}, {"lang", r.lang}}; }
void from_json(const json& j, PostRewardInfo& r) {
  // The cast selects the base overload, which also checks for an object; without it this function
  // would call itself without end.
  from_json(j, static_cast<BasePostInfo&>(r));
  ReadJsonField(j, "lang", r.lang);
}

void to_json(json& j, const PostRedrawInfo& r) {
  j = json{{"version", r.version}, {"payNumber", r.payNumber}, {"phoneNumber", r.phoneNumber}, {"name", r.name}};
}
void from_json(const json& j, PostRedrawInfo& r) {
  from_json(j, static_cast<BasePostInfo&>(r));
  ReadJsonField(j, "payNumber", r.payNumber);
  ReadJsonField(j, "phoneNumber", r.phoneNumber);
  ReadJsonField(j, "name", r.name);
}

void to_json(json& j, const HttpPackage& r) { j = json{{"code", r.code}, {"msg", r.msg}, {"data", r.data}}; }
// The payload is kept as raw JSON because its type depends on the operation. When it is absent,
// data is set to null, so a reused package does not keep an old payload.
void from_json(const json& j, HttpPackage& r) {
  RequireObject(j, "HttpPackage");
  ReadJsonField(j, "code", r.code);
  ReadJsonField(j, "msg", r.msg);
  const auto data = j.find("data");
  r.data = data == j.end() ? json() : *data;
}

void to_json(json& j, const BaseResponseInfo& r) {
  j = json{{"total", r.total}, {"credit", r.credit}, {"status", r.status}, {"text", r.text}};
}
// An empty object is accepted: {} read into a fresh record gives zero amounts and an empty text,
// and counts as a good reply.
void from_json(const json& j, BaseResponseInfo& r) {
  RequireObject(j, "BaseResponseInfo");
  ReadJsonField(j, "total", r.total);
  ReadJsonField(j, "credit", r.credit);
  ReadJsonField(j, "status", r.status);
  ReadJsonField(j, "text", r.text);
}

void to_json(json& j, const RedrawHistoryData& r) { j = json{{"redrawM", r.redrawM}, {"bonusT", r.bonusT}}; }
void from_json(const json& j, RedrawHistoryData& r) {
  RequireObject(j, "RedrawHistoryData");
  ReadJsonField(j, "redrawM", r.redrawM);
  ReadJsonField(j, "bonusT", r.bonusT);
}

// Includes the token, so the result needs Redacted before it goes to a log.
void to_json(json& j, const UserAccountSettings& r) {
  j = json{{"id", r.id},
           {"token", r.token},
           {"newUser", r.newUser},
           {"total", r.total},
           {"videoMax", r.videoMax},
           {"wheelMax", r.wheelMax},
           {"videoCount", r.videoCount},
           {"wheelCount", r.wheelCount},
           {"bonusCount", r.bonusCount},
           {"bonusMax", r.bonusMax},
           {"status", r.status},
           {"text", r.text},
           {"redraw", r.redraw}};
}
// In a fresh record an absent bonusMax stays at 100, while the other counters stay at 0.
void from_json(const json& j, UserAccountSettings& r) {
  RequireObject(j, "UserAccountSettings");
  ReadJsonField(j, "id", r.id);
  ReadJsonField(j, "token", r.token);
  ReadJsonField(j, "newUser", r.newUser);
  ReadJsonField(j, "total", r.total);
  ReadJsonField(j, "videoMax", r.videoMax);
  ReadJsonField(j, "wheelMax", r.wheelMax);
  ReadJsonField(j, "videoCount", r.videoCount);
  ReadJsonField(j, "wheelCount", r.wheelCount);
  ReadJsonField(j, "bonusCount", r.bonusCount);
  ReadJsonField(j, "bonusMax", r.bonusMax);
  ReadJsonField(j, "status", r.status);
  ReadJsonField(j, "text", r.text);
  ReadJsonField(j, "redraw", r.redraw);
}
