#pragma once
// Reading one member of a JSON record into a field: an absent or null member keeps the
// field's default; a member of the wrong kind raises nlohmann::json::exception, and so does
// an integer field given a number that is not an integer in its type's range (a huge or
// fractional number would not convert).

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace util {

template <class T>
void ReadJsonField(const nlohmann::json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    const bool fits = it->is_number_unsigned()
                          ? it->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<T>::max()}
                          : it->is_number_integer() && it->get<std::int64_t>() >= std::numeric_limits<T>::min() &&
                                it->get<std::int64_t>() <= std::numeric_limits<T>::max();
    if (!fits) throw nlohmann::json::type_error::create(302, std::string(key) + " must be an integer that fits", &*it);
  }
  it->get_to(out);
}

}  // namespace util
