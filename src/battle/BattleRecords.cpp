/*
 * Converts the battle records to and from nlohmann JSON through the to_json and from_json
 * overloads that the library finds by argument type. Each reader checks that it was given an
 * object, resets the record to its defaults and then reads its members one by one; lists go
 * through ReadList, which calls the reader of the entry type. Failures leave as JSON exceptions,
 * which PayloadAs turns into a missing payload.
 */
#include "battle/BattleRecords.h"

#include "util/JsonField.h"

namespace {

using util::ReadJsonField;

// Raises the library's own type_error, so callers need to catch only nlohmann::json::exception.
void RequireObject(const nlohmann::json& j, const char* what) {
  if (!j.is_object())
    throw nlohmann::json::type_error::create(302, std::string(what) + " must be an object", &j);
}

// An absent or null list leaves `out` as it is, which is empty here because the readers reset the
// record first. One bad entry raises out of the loop and so fails the whole reply: a list of ten
// entries with one number among them gives no record, not nine entries.
template <class T>
void ReadList(const nlohmann::json& j, const char* key, std::vector<T>& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_array()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be a list", &*it);
  // Tested before reserve, so the size of outside input cannot cause a large allocation; exactly
  // kMaxListEntries entries are still accepted.
  if (it->size() > battle::kMaxListEntries)
    throw nlohmann::json::out_of_range::create(406, std::string(key) + " is too large", &*it);
  out.clear();
  out.reserve(it->size());
  for (const auto& entry : *it) out.push_back(entry.get<T>());
}

}  // namespace

// The library makes an object of a braced list when each element is a pair that starts with a
// string. The version is inherited from BasePostInfo and has to be listed here by hand, as nothing
// adds the base's members.
void to_json(nlohmann::json& j, const PostBattleHistory& r) { j = {{"type", r.type}, {"version", r.version}}; }
void to_json(nlohmann::json& j, const PostBattleStart& r) {
  j = {{"type", r.type}, {"sig", r.sig}, {"credit", r.credit}, {"name", r.name}, {"version", r.version}};
}
// hasBattle is written although the game sets it itself, so a group turned into JSON and read back
// still knows which opponents were fought.
void to_json(nlohmann::json& j, const BattleUserInfo& r) {
  j = {{"name", r.name}, {"total", r.total}, {"credit", r.credit}, {"result", r.result}, {"hasBattle", r.hasBattle}};
}
// The list converts through the BattleUserInfo overload above; an empty vector becomes an empty
// array, not null.
void to_json(nlohmann::json& j, const BattleInfos& r) {
  j = {{"id", r.id}, {"sig", r.sig}, {"dayCount", r.dayCount}, {"videoCount", r.videoCount}, {"list", r.list}};
}
void to_json(nlohmann::json& j, const HistoryUserInfo& r) {
  j = {{"type", r.type}, {"credit", r.credit},         {"time", r.time},
       {"name", r.name}, {"backResult", r.backResult}, {"backCredit", r.backCredit}};
}
void to_json(nlohmann::json& j, const HistoryInfos& r) {
  j = {{"totalBattle", r.totalBattle}, {"totalRevenge", r.totalRevenge}, {"list", r.list}};
}
void to_json(nlohmann::json& j, const BattleHeart& r) {
  j = {{"status", r.status}, {"text", r.text}, {"name", r.name}, {"credit", r.credit}};
}
void to_json(nlohmann::json& j, const BattleResult& r) {
  j = {{"status", r.status}, {"text", r.text}, {"total", r.total}, {"credit", r.credit}};
}

// The reset matters when a record is reused: a member absent from the new JSON must show its
// default, not the value read before.
void from_json(const nlohmann::json& j, PostBattleHistory& r) {
  RequireObject(j, "PostBattleHistory");
  r = {};
  ReadJsonField(j, "version", r.version);
  ReadJsonField(j, "type", r.type);
}
void from_json(const nlohmann::json& j, PostBattleStart& r) {
  RequireObject(j, "PostBattleStart");
  r = {};
  ReadJsonField(j, "version", r.version);
  ReadJsonField(j, "type", r.type);
  ReadJsonField(j, "sig", r.sig);
  ReadJsonField(j, "credit", r.credit);
  ReadJsonField(j, "name", r.name);
}
void from_json(const nlohmann::json& j, BattleUserInfo& r) {
  RequireObject(j, "BattleUserInfo");
  r = {};
  ReadJsonField(j, "name", r.name);
  ReadJsonField(j, "total", r.total);
  ReadJsonField(j, "credit", r.credit);
  ReadJsonField(j, "result", r.result);
  ReadJsonField(j, "hasBattle", r.hasBattle);
}
// A member added to the record needs a line both here and in to_json, otherwise it is lost without
// an error when the record is written and read back.
void from_json(const nlohmann::json& j, BattleInfos& r) {
  RequireObject(j, "BattleInfos");
  r = {};
  ReadJsonField(j, "id", r.id);
  ReadJsonField(j, "sig", r.sig);
  ReadJsonField(j, "dayCount", r.dayCount);
  ReadJsonField(j, "videoCount", r.videoCount);
  ReadList(j, "list", r.list);
}
void from_json(const nlohmann::json& j, HistoryUserInfo& r) {
  RequireObject(j, "HistoryUserInfo");
  r = {};
  ReadJsonField(j, "type", r.type);
  ReadJsonField(j, "credit", r.credit);
  ReadJsonField(j, "time", r.time);
  ReadJsonField(j, "name", r.name);
  ReadJsonField(j, "backResult", r.backResult);
  ReadJsonField(j, "backCredit", r.backCredit);
}
// The two totals are read as sent and are not compared with the length of the list.
void from_json(const nlohmann::json& j, HistoryInfos& r) {
  RequireObject(j, "HistoryInfos");
  r = {};
  ReadJsonField(j, "totalBattle", r.totalBattle);
  ReadJsonField(j, "totalRevenge", r.totalRevenge);
  ReadList(j, "list", r.list);
}
void from_json(const nlohmann::json& j, BattleHeart& r) {
  RequireObject(j, "BattleHeart");
  r = {};
  ReadJsonField(j, "status", r.status);
  ReadJsonField(j, "text", r.text);
  ReadJsonField(j, "name", r.name);
  ReadJsonField(j, "credit", r.credit);
}
void from_json(const nlohmann::json& j, BattleResult& r) {
  RequireObject(j, "BattleResult");
  r = {};
  ReadJsonField(j, "status", r.status);
  ReadJsonField(j, "text", r.text);
  ReadJsonField(j, "total", r.total);
  ReadJsonField(j, "credit", r.credit);
}

