#include "resources/AssetsManifest.h"

#include <nlohmann/json.hpp>

#include "util/JsonField.h"

std::optional<AssetsManifest> AssetsManifest::Parse(std::string_view text) {
  try {
    nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) return std::nullopt;
    AssetsManifest m;
    util::ReadJsonField(j, "downloadURL", m.downloadURL);
    util::ReadJsonField(j, "activeVariants", m.activeVariants);
    util::ReadJsonField(j, "bundles", m.bundles);
    util::ReadJsonField(j, "dirs", m.dirs);
    util::ReadJsonField(j, "bundleGroups", m.bundleGroups);
    if (auto it = j.find("assets"); it != j.end() && !it->is_null()) {
      if (!it->is_array()) return std::nullopt;
      for (const auto& a : *it) {
        if (!a.is_object()) return std::nullopt;
        AssetData d;
        util::ReadJsonField(a, "variant", d.variant);
        util::ReadJsonField(a, "bundle", d.bundle);
        util::ReadJsonField(a, "dir", d.dir);
        util::ReadJsonField(a, "name", d.name);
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
