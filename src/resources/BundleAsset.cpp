/*
 * Gets one asset out of a bundle, either at once or in steps driven by polling. Both ways end in
 * the same read-and-decode helper, and an error in a dependency bundle counts as the asset's own
 * error. On the asynchronous path Load only asks for the bundle; isDone, called repeatedly, waits
 * for the bundles and starts the read on the worker pool, whose callback stores the object and
 * moves the state to Loaded.
 */
#include "resources/BundleAsset.h"

#include <set>

#include "platform/core/WorkerPool.h"
#include "resources/AssetDecode.h"
#include "resources/Bundle.h"
#include "resources/BundleArchive.h"
#include "resources/Bundles.h"

namespace {

// The bundle and every bundle it depends on, each once.
void collect(const std::shared_ptr<Bundle>& bundle, std::set<const Bundle*>& seen, std::vector<Bundle*>& out) {
  // The insert fails for a bundle already visited, so shared dependencies are listed once and a
  // cycle ends: A needing B needing A gives A, B.
  if (!bundle || !seen.insert(bundle.get()).second) return;
  out.push_back(bundle.get());
  for (const auto& d : bundle->dependencies) collect(d, seen, out);
}

// The pointers are borrowed and hold only while `bundle` and the dependency lists keep their
// bundles alive.
std::vector<Bundle*> withDependencies(const std::shared_ptr<Bundle>& bundle) {
  std::set<const Bundle*> seen;
  std::vector<Bundle*> out;
  collect(bundle, seen, out);
  return out;
}

DecodedAsset readAsset(const BundleArchive& archive, const std::string& path, AssetType type,
                       const std::string& bundleName) {
  std::string error;
  auto bytes = archive.Read(path, &error);
  if (!bytes) {
    DecodedAsset out;
    // An entry that exists but could not be read keeps the archive's own error.
    out.error = archive.Contains(path) ? error : path + " is not in the bundle " + bundleName;
    return out;
  }
  return DecodeAsset(path, type, std::move(*bytes));
}

}  // namespace

std::string BundleAsset::BundleError() const {
  for (Bundle* b : withDependencies(bundle))
    if (std::string e = b->error(); !e.empty()) return e;
  return "";
}

std::string BundleAsset::error() const {
  if (!error_.empty()) return error_;
  return BundleError();
}

void BundleAsset::Load() {
  loadState = LoadState::LoadAssetBundle;
  bundle = Bundles::Load(assetBundleName);
  if (!BundleError().empty()) {
    UpdateState();
    return;
  }
  auto archive = bundle ? bundle->archive() : nullptr;
  if (!archive) {
    SetError("assetBundle == null");
  } else {
    DecodedAsset result = readAsset(*archive, name, assetType, assetBundleName);
    asset = std::move(result.object);
    if (!result.error.empty()) SetError(result.error);
  }
  loadState = LoadState::Loaded;
  UpdateState();
}

void BundleAsset::Unload() {
  // Jobs go first: a read result delivered after the reset would fill `asset` again and set the
  // state back to Loaded.
  CancelJobs();
  loadState = LoadState::Unload;
  if (bundle) Bundles::Unload(bundle);
  bundle.reset();
  asset.reset();
  UpdateState();
}

bool BundleAssetAsync::isDone() {
  if (!error().empty()) return true;
  switch (loadState) {
    case LoadState::Init: return false;
    case LoadState::LoadAssetBundle: {
      if (!bundle) {
        SetError("assetBundle == null");
        return true;
      }
      for (Bundle* b : withDependencies(bundle))
        if (!b->isDone()) return false;
      // Checked again because a bundle can be done and still have failed; nothing is read then.
      if (!error().empty()) return true;
      auto archive = bundle->archive();
      if (!archive) {
        SetError("assetBundle == null");
        return true;
      }
      _request = true;
      // Moved on before the job starts, so that the next poll does not start a second read.
      loadState = LoadState::LoadAsset;
      // The worker shares the archive and has its own copies of the names; only the callback
      // touches this object.
      engine::WorkerPool::Run(
          [archive, path = name, type = assetType, bundleName = assetBundleName] {
            return readAsset(*archive, path, type, bundleName);
          },
          JobOwner(),
          [this](DecodedAsset result) {
            readDone_ = true;
            asset = std::move(result.object);
            if (!result.error.empty()) SetError(result.error);
            loadState = LoadState::Loaded;
            UpdateState();
          });
      return false;
    }
    case LoadState::LoadAsset: return readDone_;
    case LoadState::Loaded:
    case LoadState::Unload: return true;
  }
  return true;
}

float BundleAssetAsync::progress() {
  auto bundles = withDependencies(bundle);
  float bundleProgress = 0;
  if (!bundles.empty()) {
    for (Bundle* b : bundles) bundleProgress += b->progress();
    bundleProgress /= static_cast<float>(bundles.size());
  }
  float readProgress = readDone_ ? 1.0f : 0.0f;
  // Bundles at 1.0 and 0.5 average 0.75 and give 0.225; the read has no steps in between, so it
  // adds its 0.7 at once.
  return 0.3f * bundleProgress + 0.7f * readProgress;
}

void BundleAssetAsync::Load() {
  bundle = Bundles::LoadAsync(assetBundleName);
  loadState = LoadState::LoadAssetBundle;
  UpdateState();
}

void BundleAssetAsync::Unload() {
  _request = false;
  readDone_ = false;
  BundleAsset::Unload();
}
