#pragma once
// One value of an analytics parameter as the game hands it over: text, a whole number, a
// floating-point number or a flag. Records carry every value as text (ToText):
//   text as it is; whole numbers in decimal; single- and double-precision numbers in their
//   shortest round-trip form (-0.001f → "-0.001", 2.5 → "2.5"); flags as "True" / "False".

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

class AnalyticsValue {
public:
  AnalyticsValue() = default;
  AnalyticsValue(const char* v) : value_(std::string(v ? v : "")) {}
  AnalyticsValue(std::string_view v) : value_(std::string(v)) {}
  AnalyticsValue(const std::string& v) : value_(v) {}
  AnalyticsValue(std::string&& v) : value_(std::move(v)) {}
  AnalyticsValue(bool v) : value_(v) {}
  AnalyticsValue(int v) : value_(static_cast<std::int64_t>(v)) {}
  AnalyticsValue(long v) : value_(static_cast<std::int64_t>(v)) {}
  AnalyticsValue(long long v) : value_(static_cast<std::int64_t>(v)) {}
  AnalyticsValue(unsigned v) : value_(static_cast<std::uint64_t>(v)) {}
  AnalyticsValue(unsigned long v) : value_(static_cast<std::uint64_t>(v)) {}
  AnalyticsValue(unsigned long long v) : value_(static_cast<std::uint64_t>(v)) {}
  AnalyticsValue(float v) : value_(v) {}
  AnalyticsValue(double v) : value_(v) {}

  std::string ToText() const;

private:
  std::variant<std::string, bool, std::int64_t, std::uint64_t, float, double> value_;
};
