#pragma once
// The content of the save file: five arrays of typed key/value items, serialised by these
// member names. A key is unique within its array; the same key may sit in two arrays.
// Items keep the order in which they were first written.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct StringItem {
  std::string Key;
  std::string Value;
};
struct IntItem {
  std::string Key;
  std::int32_t Value = 0;
};
struct UintItem {
  std::string Key;
  std::uint32_t Value = 0;
};
struct FloatItem {
  std::string Key;
  float Value = 0;
};
struct BoolItem {
  std::string Key;
  bool Value = false;
};

struct PrefsModel {
  std::vector<StringItem> StringData;
  std::vector<IntItem> IntData;
  std::vector<UintItem> UintData;
  std::vector<FloatItem> FloatData;
  std::vector<BoolItem> BoolData;

  bool operator==(const PrefsModel&) const;
};

bool operator==(const StringItem&, const StringItem&);
bool operator==(const IntItem&, const IntItem&);
bool operator==(const UintItem&, const UintItem&);
bool operator==(const FloatItem&, const FloatItem&);
bool operator==(const BoolItem&, const BoolItem&);

// Writes the five arrays in declaration order.
void to_json(nlohmann::json& j, const PrefsModel& model);
// Reads a model; an absent or null array reads as empty. An item whose key is not a string
// or whose value does not fit its array's type raises nlohmann::json::exception.
void from_json(const nlohmann::json& j, PrefsModel& model);
