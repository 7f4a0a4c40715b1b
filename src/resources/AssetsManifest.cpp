#include "resources/AssetsManifest.h"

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

std::optional<AssetsManifest> AssetsManifest::Parse(std::string_view text) {
  try {
    nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) return std::nullopt;
    AssetsManifest m;
    read(j, "downloadURL", m.downloadURL);
    read(j, "activeVariants", m.activeVariants);
    read(j, "bundles", m.bundles);
    read(j, "dirs", m.dirs);
    read(j, "bundleGroups", m.bundleGroups);
    if (auto it = j.find("assets"); it != j.end() && !it->is_null()) {
      if (!it->is_array()) return std::nullopt;
      for (const auto& a : *it) {
        if (!a.is_object()) return std::nullopt;
        AssetData d;
        read(a, "variant", d.variant);
        read(a, "bundle", d.bundle);
        read(a, "dir", d.dir);
        read(a, "name", d.name);
        m.assets.push_back(std::move(d));
      }
    }
    return m;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

std::string AssetsManifest::ToJson() const {
  nlohmann::json assetList = nlohmann::json::array();
  for (const auto& a : assets)
    assetList.push_back({{"variant", a.variant}, {"bundle", a.bundle}, {"dir", a.dir}, {"name", a.name}});
  nlohmann::json j{{"downloadURL", downloadURL}, {"activeVariants", activeVariants}, {"bundles", bundles},
                   {"dirs", dirs},               {"assets", assetList},             {"bundleGroups", bundleGroups}};
  return j.dump(2);
}
