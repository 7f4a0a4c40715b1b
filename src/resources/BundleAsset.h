#pragma once
// Assets read from a bundle. BundleAsset loads its bundle and reads the asset at once;
// BundleAssetAsync waits for the bundle (and its dependencies), then reads and decodes the
// asset on the worker pool.

#include <memory>
#include <string>

#include "resources/Asset.h"

class Bundle;

class BundleAsset : public Asset {
public:
  BundleAsset(std::string path, AssetType type, std::string bundleName)
      : Asset(std::move(path), type), assetBundleName(std::move(bundleName)) {}

  std::string assetBundleName;
  std::shared_ptr<Bundle> bundle;

  std::string error() const override;
  void Load() override;
  void Unload() override;

protected:
  // The first error of the bundle or its dependencies.
  std::string BundleError() const;
};

class BundleAssetAsync : public BundleAsset {
public:
  using BundleAsset::BundleAsset;

  bool isDone() override;
  float progress() override;
  void Load() override;
  void Unload() override;

private:
  bool _request = false;  // the asset read has started
  bool readDone_ = false;
};
