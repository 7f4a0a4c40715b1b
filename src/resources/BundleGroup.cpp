#include "resources/BundleGroup.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <type_traits>

namespace {

// An integer field takes only a JSON integer in the range of its type (a huge or fractional
// number would not convert).
template <class T>
void read(const nlohmann::json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  if constexpr (std::is_integral_v<T>) {
    bool fits = it->is_number_unsigned() ? it->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<T>::max()}
                : it->is_number_integer() && it->get<std::int64_t>() >= std::numeric_limits<T>::min() &&
                      it->get<std::int64_t>() <= std::numeric_limits<T>::max();
    if (!fits) throw nlohmann::json::type_error::create(302, std::string(key) + " must be an integer that fits", &*it);
  }
  it->get_to(out);
}

}  // namespace

void to_json(nlohmann::json& j, const BundleGroup& group) {
  j = nlohmann::json{{"groupName", group.groupName},
                     {"versionCode", group.versionCode},
                     {"groupType", group.groupType},
                     {"bundles", group.bundles},
                     {"dependBundles", group.dependBundles},
                     {"dependBundleGroupNames", group.dependBundleGroupNames}};
}

void from_json(const nlohmann::json& j, BundleGroup& group) {
  group = BundleGroup{};
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a bundle group must be an object", &j);
  read(j, "groupName", group.groupName);
  read(j, "versionCode", group.versionCode);
  read(j, "groupType", group.groupType);
  read(j, "bundles", group.bundles);
  read(j, "dependBundles", group.dependBundles);
  read(j, "dependBundleGroupNames", group.dependBundleGroupNames);
}
