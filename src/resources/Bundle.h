#pragma once
// Bundle units. A Bundle reads its file at once; a BundleAsync is read on the worker pool
// when the bundle loader lets it start (at most three reads in flight). The opened archive
// is the unit's `asset`; dependencies are held for as long as the bundle is.

#include <memory>
#include <string>
#include <vector>

#include "resources/Asset.h"
#include "resources/BundleRead.h"

class BundleArchive;

class Bundle : public Asset {
public:
  Bundle(std::string location, std::string bundleName, BundleCheck check);

  std::vector<std::shared_ptr<Bundle>> dependencies;
  const std::string& assetBundleName() const { return assetBundleName_; }
  std::shared_ptr<BundleArchive> archive() const { return asset.As<BundleArchive>(); }

  void Load() override;
  void Unload() override;

protected:
  void Apply(BundleReadResult result);

  std::string assetBundleName_;
  BundleCheck check_;
};

class BundleAsync : public Bundle {
public:
  using Bundle::Bundle;

  bool isDone() override;
  float progress() override;
  void Load() override;
  void Unload() override;

private:
  bool reading_ = false;
};
