#pragma once
// Reading a bundle file: the bytes, checked against the size and SHA-256 the dependency
// manifest gives for the bundle (when it gives them), then opened as an archive. Runs on a
// worker thread for asynchronous reads; the result is applied on the main thread.

#include <memory>
#include <optional>
#include <string>

#include "resources/BundleArchive.h"
#include "resources/DependencyManifest.h"

struct BundleReadResult {
  std::shared_ptr<BundleArchive> archive;
  std::string error;   // the unit's error when no archive: "<location> LoadFromFile failed."
  std::string detail;  // what went wrong, for the log
  bool missing = false;  // there is no file at the location (not downloaded, say)
};

// The expected size and hash of a bundle, copied off the manifest for the worker.
struct BundleCheck {
  std::string bundle;
  std::int64_t size = -1;
  std::string sha256;
  static BundleCheck From(const std::string& bundle, const BundleInfo* info);
};

// Checks and opens bytes that were read from `location`.
BundleReadResult OpenBundleBytes(const std::string& location, std::string bytes, const BundleCheck& check);
// Reads the file at `location`, checks and opens it. Its size is checked against the
// manifest's and BundleArchive::kMaxArchiveBytes before it is read.
BundleReadResult ReadBundleFile(const std::string& location, const BundleCheck& check);
