/*
 * Turns the manifest's JSON text into an AssetsManifest and back. Parse fills a local object and
 * hands it out only at the end, so a failure halfway leaves the caller with nothing rather than a
 * partial manifest. Both directions spell out the same keys, so a field added to one has to be
 * added to the other.
 */
#include "resources/AssetsManifest.h"

#include <nlohmann/json.hpp>

#include "platform/io/JsonRead.h"
#include "util/JsonField.h"

std::optional<AssetsManifest> AssetsManifest::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<AssetsManifest> {
    if (error) *error = "the manifest is not read: " + std::move(why);
    return std::nullopt;
  };
  // Exactly kMaxBytes (8 * 1024 * 1024 = 8388608) still passes; one byte more is refused.
  if (text.size() > kMaxBytes)
    return fail("too large: " + std::to_string(text.size()) + " bytes, more than " + std::to_string(kMaxBytes));
  try {
    nlohmann::json j = engine::ParseJson(text);
    if (!j.is_object()) return fail("not a JSON object");
    AssetsManifest m;
    util::ReadJsonField(j, "downloadURL", m.downloadURL);
    util::ReadJsonField(j, "activeVariants", m.activeVariants);
    util::ReadJsonField(j, "bundles", m.bundles);
    util::ReadJsonField(j, "dirs", m.dirs);
    util::ReadJsonField(j, "bundleGroups", m.bundleGroups);
    // A missing or null list is no error and leaves `assets` empty; a value of another type is
    // refused.
    if (auto it = j.find("assets"); it != j.end() && !it->is_null()) {
      if (!it->is_array()) return fail("\"assets\" is not a list");
      if (it->size() > kMaxAssets)
        return fail("too large: " + std::to_string(it->size()) + " assets, more than " + std::to_string(kMaxAssets));
      m.assets.reserve(it->size());
      for (const auto& a : *it) {
        if (!a.is_object()) return fail("an asset is not a JSON object");
        AssetData d;
        util::ReadJsonField(a, "variant", d.variant);
        util::ReadJsonField(a, "bundle", d.bundle);
        util::ReadJsonField(a, "dir", d.dir);
        util::ReadJsonField(a, "name", d.name);
        m.assets.push_back(std::move(d));
      }
    }
    return m;
  } catch (const nlohmann::json::exception& e) {
    // Exceptions of the JSON library thrown anywhere above end here as a reason text, so the
    // caller sees nullopt instead.
    return fail(e.what());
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
