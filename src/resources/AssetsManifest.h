#pragma once
// The manifest asset ("Assets/Resource/Manifest.asset" in the bundle "manifest"): every
// asset path and the bundle holding it, the bundle names, the bundle groups and the content
// server's base URL. Stored as JSON with the field names as keys (docs/bundles.md).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/BundleGroup.h"

struct AssetData {
  int variant = 0;
  int bundle = 0;  // index into AssetsManifest::bundles
  int dir = 0;     // index into AssetsManifest::dirs
  std::string name;

  friend bool operator==(const AssetData&, const AssetData&) = default;
};

struct AssetsManifest {
  std::string downloadURL;
  std::vector<std::string> activeVariants;
  std::vector<std::string> bundles;
  std::vector<std::string> dirs;
  std::vector<AssetData> assets;
  std::vector<BundleGroup> bundleGroups;

  // The manifest in a JSON text; nothing when the text is not a JSON object of this shape.
  static std::optional<AssetsManifest> Parse(std::string_view json);
  std::string ToJson() const;

  friend bool operator==(const AssetsManifest&, const AssetsManifest&) = default;
};
