/*
 * Picks the text form by the type the variant holds. Flags need their own branch because
 * std::to_chars rejects bool.
 */
#include "analytics/AnalyticsValue.h"

#include <charconv>
#include <type_traits>

namespace {

template <class T>
std::string shortest(T v) {
  // Ample for the longest case, a double of 24 characters, so the result's error code needs no
  // check.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string AnalyticsValue::ToText() const {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? "True" : "False";
        } else {
          return shortest(v);
        }
      },
      value_);
}
