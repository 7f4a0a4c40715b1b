/*
 * Converts the calendar and its day entries to and from JSON. Writing fixes the member order
 * through ordered_json. Strict and lenient reading share the ReadJson functions: from_json passes
 * a null Recovery, and the day list hands its own on to each entry.
 */
#include "progress/DailyInfo.h"

#include <nlohmann/json.hpp>

#include "progress/JsonFields.h"

using nlohmann::json;
using nlohmann::ordered_json;
using progress_json::ReadField;
using progress_json::Recovery;

void to_json(ordered_json& j, const DailyDayInfo& v) {
  j = ordered_json::object();
  j["y"] = v.y;
  j["m"] = v.m;
  j["d"] = v.d;
  j["p"] = v.p;
}

void ReadJson(const json& j, DailyDayInfo& v, Recovery* r) {
  progress_json::RequireObject(j, "DailyDayInfo");
  ReadField(j, "y", v.y, r);
  ReadField(j, "m", v.m, r);
  ReadField(j, "d", v.d, r);
  ReadField(j, "p", v.p, r);
}

void from_json(const json& j, DailyDayInfo& v) { ReadJson(j, v, nullptr); }

void to_json(ordered_json& j, const DailyInfo& v) {
  j = ordered_json::object();
  j["firstYear"] = v.firstYear;
  j["firstMonth"] = v.firstMonth;
  j["isGuide"] = v.isGuide;
  j["r"] = v.r;
  // The vector assignment calls the to_json above for each day, so an entry's member names are set
  // there and an empty list is written as an empty array.
  j["d"] = v.d;
}

void ReadJson(const json& j, DailyInfo& v, Recovery* r) {
  progress_json::RequireObject(j, "DailyInfo");
  ReadField(j, "firstYear", v.firstYear, r);
  ReadField(j, "firstMonth", v.firstMonth, r);
  ReadField(j, "isGuide", v.isGuide, r);
  ReadField(j, "r", v.r, r);
  progress_json::ReadRecordList<DailyDayInfo>(
      j, "d", v.d, r, [](const json& e, DailyDayInfo& day, Recovery* rr) { ReadJson(e, day, rr); },
      [](std::size_t) { return DailyDayInfo{}; });
}

void from_json(const json& j, DailyInfo& v) { ReadJson(j, v, nullptr); }
