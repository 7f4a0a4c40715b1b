#include "resources/Bundle.h"

#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"

Bundle::Bundle(std::string location, std::string bundleName, BundleCheck check)
    : Asset(std::move(location), AssetType::Object), assetBundleName_(std::move(bundleName)), check_(std::move(check)) {}

void Bundle::Load() {
  loadState = LoadState::LoadAssetBundle;
  Apply(ReadBundleFile(name, check_));
}

void Bundle::Apply(BundleReadResult result) {
  if (result.archive) {
    asset = ResObject(std::move(result.archive), assetBundleName_);
  } else {
    if (!result.detail.empty()) engine::Log::Error(result.detail);
    SetError(result.error);
  }
  loadState = LoadState::Loaded;
  UpdateState();
}

void Bundle::Unload() {
  CancelJobs();
  asset.reset();
  loadState = LoadState::Unload;
  UpdateState();
}

bool BundleAsync::isDone() {
  if (loadState == LoadState::Init) return false;
  return !reading_;
}

float BundleAsync::progress() {
  if (loadState == LoadState::Init) return 0;
  return reading_ ? 0.5f : 1.0f;
}

void BundleAsync::Load() {
  loadState = LoadState::LoadAssetBundle;
  reading_ = true;
  engine::WorkerPool::Run([location = name, check = check_] { return ReadBundleFile(location, check); }, JobOwner(),
                          [this](BundleReadResult result) {
                            reading_ = false;
                            Apply(std::move(result));
                          });
}

void BundleAsync::Unload() {
  reading_ = false;
  Bundle::Unload();
}
