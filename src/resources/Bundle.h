#pragma once
// Bundle units. A Bundle reads its file at once; a BundleAsync is read on the worker pool
// when the bundle loader lets it start (at most three reads in flight). The opened archive
// is the unit's `asset`; dependencies are held for as long as the bundle is.
//
// A unit may have a fallback: the package's copy of a bundle whose downloaded copy is read
// first. When the downloaded copy does not check out (size, hash, archive), the package's
// copy is read instead, checked against the dependency manifest or, failing that, against
// the package's own; the bad downloaded file is removed (logged, and reported through
// Bundles' removal listeners).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "resources/Asset.h"
#include "resources/BundleRead.h"

class BundleArchive;

// Where else a bundle can be read from, and the checks that copy must pass (any one).
struct BundleFallback {
  std::string location;
  std::vector<BundleCheck> checks;
};

class Bundle : public Asset {
public:
  Bundle(std::string location, std::string bundleName, BundleCheck check,
         std::optional<BundleFallback> fallback = std::nullopt);

  std::vector<std::shared_ptr<Bundle>> dependencies;
  // Set for a read that checks whether the bundle is there: a missing file is then an
  // expected answer, logged at info level (a file that is there but fails stays an error).
  bool missingExpected = false;
  const std::string& assetBundleName() const { return assetBundleName_; }
  std::shared_ptr<BundleArchive> archive() const { return asset.As<BundleArchive>(); }
  // Where the opened archive was read from (the fallback's location after a fallback).
  const std::string& readFrom() const { return readFrom_; }

  void Load() override;
  void Unload() override;

protected:
  void NoteChanged() override;
  // The outcome of reading the unit's file and, if that failed, its fallback.
  struct Outcome {
    BundleReadResult result;
    std::string readFrom;
    std::string rejectedDetail;  // why the first copy was not used, when a fallback was read
  };
  static Outcome Read(const std::string& location, const BundleCheck& check,
                      const std::optional<BundleFallback>& fallback);
  void Apply(Outcome outcome);
  void Apply(BundleReadResult result) { Apply(Outcome{std::move(result), name, {}}); }

  std::string assetBundleName_;
  BundleCheck check_;
  std::optional<BundleFallback> fallback_;
  std::string readFrom_;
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
