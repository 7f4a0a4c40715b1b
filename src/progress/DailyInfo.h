#pragma once
// The daily challenge calendar as stored in the progress document: the first month shown,
// the guide flag, the stages being played and one progress entry per played calendar day.
// Stored under the short member names; the long names are accessors only.

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct DailyDayInfo {
  std::int32_t y = 0;
  std::int32_t m = 0;
  std::int32_t d = 0;
  std::int32_t p = 0;

  std::int32_t& year() { return y; }
  std::int32_t& month() { return m; }
  std::int32_t& day() { return d; }
  std::int32_t& progress() { return p; }
  std::int32_t year() const { return y; }
  std::int32_t month() const { return m; }
  std::int32_t day() const { return d; }
  std::int32_t progress() const { return p; }

  bool operator==(const DailyDayInfo&) const = default;
};

struct DailyInfo {
  std::int32_t firstYear = -1;
  std::int32_t firstMonth = -1;
  bool isGuide = false;
  std::vector<std::int32_t> r;
  std::vector<DailyDayInfo> d;

  std::vector<std::int32_t>& playingLevelId() { return r; }
  const std::vector<std::int32_t>& playingLevelId() const { return r; }
  std::vector<DailyDayInfo>& data() { return d; }
  const std::vector<DailyDayInfo>& data() const { return d; }

  bool operator==(const DailyInfo&) const = default;
};

namespace progress_json {
class Recovery;
}

// Members absent from the JSON keep their defaults; a member of the wrong type raises
// nlohmann::json::exception. ReadJson with a Recovery reads leniently instead (JsonFields.h).
void ReadJson(const nlohmann::json& j, DailyDayInfo& v, progress_json::Recovery* recovery);
void ReadJson(const nlohmann::json& j, DailyInfo& v, progress_json::Recovery* recovery);
void to_json(nlohmann::ordered_json& j, const DailyDayInfo& v);
void from_json(const nlohmann::json& j, DailyDayInfo& v);
void to_json(nlohmann::ordered_json& j, const DailyInfo& v);
void from_json(const nlohmann::json& j, DailyInfo& v);
