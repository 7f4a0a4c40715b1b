/*
 * Reads a bundle's file, tries a second copy if the first fails, and stores the result in the
 * unit. The work is split in two: Read is static and touches no unit, while Apply writes its
 * Outcome into the unit and logs what went wrong. Bundle runs both within one Load call;
 * BundleAsync runs Read on the worker pool and Apply in the job's completion.
 */
#include "resources/Bundle.h"

#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"
#include "resources/Bundles.h"

void Bundle::NoteChanged() { Bundles::NoteChanged(*this); }

Bundle::Bundle(std::string location, std::string bundleName, BundleCheck check, std::optional<BundleFallback> fallback)
    : Asset(std::move(location), AssetType::Object),
      assetBundleName_(std::move(bundleName)),
      check_(std::move(check)),
      fallback_(std::move(fallback)) {}

void Bundle::Load() {
  loadState = LoadState::LoadAssetBundle;
  Apply(Read(name, check_, fallback_));
}

Bundle::Outcome Bundle::Read(const std::string& location, const BundleCheck& check,
                             const std::optional<BundleFallback>& fallback) {
  Outcome outcome{ReadBundleFile(location, check), location, {}};
  if (outcome.result.archive || !fallback) return outcome;
  // A downloaded copy that does not check out is given up whether or not the package has
  // one; the package's own copy (a fallback at the same location) never is.
  if (fallback->location != location) outcome.rejectedDetail = outcome.result.detail;
  // The same file is read again for each check until one passes; if none does, `readFrom` stays
  // the first location.
  for (const BundleCheck& other : fallback->checks) {
    BundleReadResult second = ReadBundleFile(fallback->location, other);
    if (!second.archive) {
      // A fallback that is there but fails says more than a first copy that is missing.
      if (!second.missing && outcome.result.missing) outcome.result = std::move(second);
      continue;
    }
    outcome.result = std::move(second);
    outcome.readFrom = fallback->location;
    break;
  }
  return outcome;
}

void Bundle::Apply(Outcome outcome) {
  BundleReadResult& result = outcome.result;
  if (!outcome.rejectedDetail.empty()) Bundles::RemoveBadDownload(assetBundleName_, name, outcome.rejectedDetail);
  readFrom_ = outcome.readFrom;
  if (result.archive) {
    asset = ResObject(std::move(result.archive), assetBundleName_);
  } else {
    if (result.missing && missingExpected)
      engine::Log::Info(result.detail + " (not there yet)");
    else if (!result.detail.empty())
      engine::Log::Error(result.detail);
    SetError(result.error);
  }
  // A failed read ends as Loaded too, with its error set. UpdateState comes last so that it runs
  // with asset, error and state in place.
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
  // Before Load, `reading_` is false as well, so without this test a unit not yet started would
  // count as done.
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
  // The job captures copies and calls the static Read, so the worker does not touch the unit's
  // fields while the unit may be changed or unloaded.
  engine::WorkerPool::Run([location = name, check = check_, fallback = fallback_] { return Read(location, check, fallback); },
                          JobOwner(), [this](Outcome outcome) {
                            reading_ = false;
                            Apply(std::move(outcome));
                          });
}

void BundleAsync::Unload() {
  // Otherwise only the job's completion clears this flag; left set after a cancelled read, it
  // would keep isDone false.
  reading_ = false;
  Bundle::Unload();
}
