#pragma once
// The manifest asset ("Assets/Resource/Manifest.asset" in the bundle "manifest"): every
// asset path and the bundle holding it, the bundle names, the bundle groups and the content
// server's base URL. Stored as JSON with the field names as keys (docs/bundles.md).

#include <cstddef>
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

  // Limits of a manifest from outside: the text's size is checked before it is parsed, the
  // number of assets before they are taken over. The generated manifest is 40 KB for 400
  // assets; 8 MB and 100,000 assets leave room for a content set hundreds of times larger.
  static constexpr std::size_t kMaxBytes = 8 * 1024 * 1024;
  static constexpr std::size_t kMaxAssets = 100000;

  // The manifest in a JSON text; nothing when the text is not a JSON object of this shape,
  // nests deeper than engine::kJsonMaxDepth or passes a limit ("too large"). `error`, when
  // given, receives the reason.
  static std::optional<AssetsManifest> Parse(std::string_view json, std::string* error = nullptr);
  std::string ToJson() const;

  friend bool operator==(const AssetsManifest&, const AssetsManifest&) = default;
};
