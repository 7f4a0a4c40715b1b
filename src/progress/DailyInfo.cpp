#include "progress/DailyInfo.h"

#include <nlohmann/json.hpp>

#include "progress/JsonFields.h"

using nlohmann::json;
using nlohmann::ordered_json;
using progress_json::ReadField;

void to_json(ordered_json& j, const DailyDayInfo& v) {
  j = ordered_json::object();
  j["y"] = v.y;
  j["m"] = v.m;
  j["d"] = v.d;
  j["p"] = v.p;
}

void from_json(const json& j, DailyDayInfo& v) {
  progress_json::RequireObject(j, "DailyDayInfo");
  ReadField(j, "y", v.y);
  ReadField(j, "m", v.m);
  ReadField(j, "d", v.d);
  ReadField(j, "p", v.p);
}

void to_json(ordered_json& j, const DailyInfo& v) {
  j = ordered_json::object();
  j["firstYear"] = v.firstYear;
  j["firstMonth"] = v.firstMonth;
  j["isGuide"] = v.isGuide;
  j["r"] = v.r;
  j["d"] = v.d;
}

void from_json(const json& j, DailyInfo& v) {
  progress_json::RequireObject(j, "DailyInfo");
  ReadField(j, "firstYear", v.firstYear);
  ReadField(j, "firstMonth", v.firstMonth);
  ReadField(j, "isGuide", v.isGuide);
  ReadField(j, "r", v.r);
  ReadField(j, "d", v.d);
}
