#pragma once
// Packs assets into a bundle set (docs/bundles.md): one zip archive per bundle, the manifest
// bundle "manifest" with "Assets/Resource/Manifest.asset", and the dependency manifest
// bundle named like the platform with each bundle's dependencies, size and SHA-256. The
// same content always gives the same bytes.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/io/Files.h"
#include "resources/AssetsManifest.h"
#include "resources/BundleGroup.h"
#include "resources/DependencyManifest.h"

class BundleWriter {
public:
  static constexpr const char* ManifestBundle = "manifest";

  // The platform name defaults to the device's.
  BundleWriter();
  explicit BundleWriter(std::string platform);

  // Adds (or replaces) the asset at a full asset path in `bundle`.
  void AddAsset(const std::string& bundle, const std::string& assetPath, std::string bytes);
  void AddDependency(const std::string& bundle, const std::string& dependency);
  void SetDownloadURL(std::string url) { downloadURL_ = std::move(url); }
  void SetActiveVariants(std::vector<std::string> variants) { activeVariants_ = std::move(variants); }
  void AddGroup(BundleGroup group) { groups_.push_back(std::move(group)); }

  // The manifest asset for what has been added.
  AssetsManifest BuildManifest() const;
  // Every archive of the set by file name, the two manifests included. Fails on a bad
  // bundle name or a dependency or group naming a bundle without assets.
  engine::IoResult Build(std::map<std::string, std::string>& files) const;

  // Writes every file of the set into `folder` (created when missing).
  engine::IoResult Write(const std::filesystem::path& folder) const;
  // Writes only the bundles named in `only`, and both manifests (which list every bundle).
  engine::IoResult Write(const std::filesystem::path& folder, const std::set<std::string>& only) const;

  const std::string& platform() const { return platform_; }

private:
  std::string platform_;
  std::string downloadURL_;
  std::vector<std::string> activeVariants_;
  std::map<std::string, std::map<std::string, std::string>> bundles_;  // bundle -> asset path -> bytes
  std::map<std::string, std::vector<std::string>> dependencies_;
  std::vector<BundleGroup> groups_;
};

// One zip archive of (entry name, bytes) pairs, in that order, as BundleWriter packs it.
std::string PackBundleArchive(const std::vector<std::pair<std::string, std::string>>& entries);
