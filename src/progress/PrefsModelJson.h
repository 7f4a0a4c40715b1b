#pragma once
// The JSON of the save file's model, defined in the header so that the save file can be
// decoded by code that does not link the store (the inspection tool).
//
// to_json writes the five arrays in declaration order (an ordered JSON object, so the file
// keeps the member order). from_json reads a model; an absent or null array reads as empty.
// An item whose key is not a string or whose value does not fit its array's type raises
// nlohmann::json::exception (ReadPrefsModel can leave such items out instead).

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "progress/JsonFields.h"
#include "progress/PrefsModel.h"

namespace prefs_model_detail {

using nlohmann::json;
using nlohmann::ordered_json;

[[noreturn]] inline void Reject(const json& j, const std::string& what) {
  throw json::type_error::create(302, what, &j);
}

inline std::string ReadKey(const json& item) {
  progress_json::RequireObject(item, "item");
  auto it = item.find("Key");
  if (it == item.end() || !it->is_string()) Reject(item, "item Key must be a string");
  return it->get<std::string>();
}

inline const json& ValueOf(const json& item) {
  auto it = item.find("Value");
  if (it == item.end()) Reject(item, "item has no Value");
  return *it;
}

// Typed readers: a value of another kind, or a number outside the item's range, is refused
// rather than converted.
inline void ReadValue(const json& v, std::string& out) {
  if (!v.is_string()) Reject(v, "string item Value must be a string");
  out = v.get<std::string>();
}

template <class Int>
inline void ReadInteger(const json& v, Int& out) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) Reject(v, "integer item Value out of range");
    out = static_cast<Int>(u);
  } else if (v.is_number_integer()) {
    auto s = v.get<std::int64_t>();
    if (s < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
        s > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
      Reject(v, "integer item Value out of range");
    }
    out = static_cast<Int>(s);
  } else {
    Reject(v, "integer item Value must be an integer");
  }
}
inline void ReadValue(const json& v, std::int32_t& out) { ReadInteger(v, out); }
inline void ReadValue(const json& v, std::uint32_t& out) { ReadInteger(v, out); }

inline void ReadValue(const json& v, float& out) {
  if (v.is_null()) {  // how the writer stores a NaN or an infinity
    out = std::numeric_limits<float>::quiet_NaN();
    return;
  }
  if (!v.is_number()) Reject(v, "float item Value must be a number");
  double d = v.get<double>();
  const double max = static_cast<double>(std::numeric_limits<float>::max());
  if (std::fabs(d) > max) {
    // Up to half a step above the largest float still rounds to it (its shortest text does).
    if (std::fabs(d) >= max + std::ldexp(1.0, 103)) Reject(v, "float item Value out of range");
    d = std::copysign(max, d);
  }
  out = static_cast<float>(d);
}

inline void ReadValue(const json& v, bool& out) {
  if (!v.is_boolean()) Reject(v, "bool item Value must be a boolean");
  out = v.get<bool>();
}

// A float is written with the fewest digits that read back as the same float (0.1, not
// 0.100000001490116).
inline double ShortestDouble(float v) {
  if (!std::isfinite(v)) return static_cast<double>(v);
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  double out = 0;
  std::from_chars(buffer, result.ptr, out);
  return out;
}

template <class V>
inline ordered_json Written(const V& v) {
  if constexpr (std::is_same_v<V, float>) {
    return ShortestDouble(v);
  } else {
    return v;
  }
}

template <class Item>
inline ordered_json WriteArray(const std::vector<Item>& items) {
  ordered_json out = ordered_json::array();
  for (const auto& item : items) {
    ordered_json entry = ordered_json::object();
    entry["Key"] = item.Key;
    entry["Value"] = Written(item.Value);
    out.push_back(std::move(entry));
  }
  return out;
}

// Strictly (no `problems`) a bad array or item raises; otherwise it is left out and noted.
template <class Item>
inline void ReadArray(const json& j, const char* name, std::vector<Item>& items,
                      std::vector<std::string>* problems = nullptr) {
  items.clear();
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_array()) {
    if (!problems) Reject(*it, std::string(name) + " must be an array");
    problems->push_back(std::string(name) + " must be an array");
    return;
  }
  for (std::size_t i = 0; i < it->size(); ++i) {
    const json& entry = (*it)[i];
    Item item;
    try {
      item.Key = ReadKey(entry);
      ReadValue(ValueOf(entry), item.Value);
    } catch (const json::exception& e) {
      if (!problems) throw;
      problems->push_back(std::string(name) + "[" + std::to_string(i) + "]: " + e.what());
      continue;
    }
    items.push_back(std::move(item));
  }
}

}  // namespace prefs_model_detail

inline void to_json(nlohmann::ordered_json& j, const PrefsModel& model) {
  using namespace prefs_model_detail;
  j = ordered_json::object();
  j["StringData"] = WriteArray(model.StringData);
  j["IntData"] = WriteArray(model.IntData);
  j["UintData"] = WriteArray(model.UintData);
  j["FloatData"] = WriteArray(model.FloatData);
  j["BoolData"] = WriteArray(model.BoolData);
}

// Reads a model; with `problems`, an item or array that cannot be read is left out and
// noted instead of failing the whole model.
inline void ReadPrefsModel(const nlohmann::json& j, PrefsModel& model, std::vector<std::string>* problems) {
  using namespace prefs_model_detail;
  progress_json::RequireObject(j, "PrefsModel");
  ReadArray(j, "StringData", model.StringData, problems);
  ReadArray(j, "IntData", model.IntData, problems);
  ReadArray(j, "UintData", model.UintData, problems);
  ReadArray(j, "FloatData", model.FloatData, problems);
  ReadArray(j, "BoolData", model.BoolData, problems);
}

inline void from_json(const nlohmann::json& j, PrefsModel& model) { ReadPrefsModel(j, model, nullptr); }
