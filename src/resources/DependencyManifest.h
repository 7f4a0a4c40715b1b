#pragma once
// The bundle dependency manifest: the entry "AssetBundleManifest" of the bundle named like
// the platform. For every other bundle of the set it gives the bundles it depends on, its
// file size and the SHA-256 of the file (docs/bundles.md).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BundleInfo {
  std::string name;
  std::vector<std::string> dependencies;
  std::int64_t size = -1;  // -1: not given
  std::string sha256;      // lower-case hex; empty: not given

  friend bool operator==(const BundleInfo&, const BundleInfo&) = default;
};

class DependencyManifest {
public:
  static constexpr const char* EntryName = "AssetBundleManifest";

  DependencyManifest() = default;
  explicit DependencyManifest(std::vector<BundleInfo> bundles);

  // Limits of a dependency manifest from outside, checked before it is parsed and before its
  // bundles are taken over. The generated one is 1.2 KB for 7 bundles; 4 MB and 10,000
  // bundles leave room for a content set a thousand times larger.
  static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;
  static constexpr std::size_t kMaxBundles = 10000;

  // Nothing when the text is not a manifest, nests deeper than engine::kJsonMaxDepth or
  // passes a limit ("too large"); `error`, when given, receives the reason.
  static std::optional<DependencyManifest> Parse(std::string_view json, std::string* error = nullptr);
  std::string ToJson() const;

  const std::vector<BundleInfo>& bundles() const { return bundles_; }
  const BundleInfo* Find(const std::string& name) const;
  std::vector<std::string> GetAllAssetBundles() const;
  // Direct dependencies; empty for an unknown bundle.
  std::vector<std::string> GetDirectDependencies(const std::string& name) const;
  // Every bundle reached through dependencies, each once, nearest first (cycles end).
  std::vector<std::string> GetAllDependencies(const std::string& name) const;

private:
  std::vector<BundleInfo> bundles_;
  std::map<std::string, std::size_t> index_;
};
