#pragma once
// The content of the save file: five arrays of typed key/value items, serialised by these
// member names. A key is unique within its array; the same key may sit in two arrays.
// Items keep the order in which they were first written. The JSON form is in
// PrefsModelJson.h.

#include <cstdint>
#include <string>
#include <vector>

struct StringItem {
  std::string Key;
  std::string Value;

  bool operator==(const StringItem&) const = default;
};
struct IntItem {
  std::string Key;
  std::int32_t Value = 0;

  bool operator==(const IntItem&) const = default;
};
struct UintItem {
  std::string Key;
  std::uint32_t Value = 0;

  bool operator==(const UintItem&) const = default;
};
struct FloatItem {
  std::string Key;
  float Value = 0;

  bool operator==(const FloatItem&) const = default;
};
struct BoolItem {
  std::string Key;
  bool Value = false;

  bool operator==(const BoolItem&) const = default;
};

struct PrefsModel {
  std::vector<StringItem> StringData;
  std::vector<IntItem> IntData;
  std::vector<UintItem> UintData;
  std::vector<FloatItem> FloatData;
  std::vector<BoolItem> BoolData;

  bool operator==(const PrefsModel&) const = default;
};
