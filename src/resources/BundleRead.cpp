#include "resources/BundleRead.h"

#include <cstdio>

#include "resources/ContentHash.h"

namespace {

// The whole file in one read into a buffer of its size (bundles are a few megabytes).
std::optional<std::string> readWhole(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  std::string bytes;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(file) : -1;
  ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size));
    ok = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  if (!ok) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

BundleCheck BundleCheck::From(const std::string& bundle, const BundleInfo* info) {
  BundleCheck check;
  check.bundle = bundle;
  if (info) {
    check.size = info->size;
    check.sha256 = info->sha256;
  }
  return check;
}

BundleReadResult OpenBundleBytes(const std::string& location, std::string bytes, const BundleCheck& check) {
  BundleReadResult result;
  auto fail = [&](std::string detail) {
    result.archive.reset();
    result.error = location + " LoadFromFile failed.";
    result.detail = std::move(detail);
    return result;
  };
  auto size = static_cast<std::int64_t>(bytes.size());
  if (check.size >= 0 && size != check.size)
    return fail("bundle " + check.bundle + " at " + location + " has " + std::to_string(size) +
                " bytes, the manifest says " + std::to_string(check.size) + "; not used");
  if (!check.sha256.empty()) {
    std::string actual = Sha256Hex(bytes);
    if (actual != check.sha256)
      return fail("bundle " + check.bundle + " at " + location + " has SHA-256 " + actual + ", the manifest says " +
                  check.sha256 + "; not used");
  }
  std::string error;
  result.archive = BundleArchive::Open(std::move(bytes), &error);
  if (!result.archive) return fail("bundle " + check.bundle + " at " + location + ": " + error);
  result.archive->SetVerified(!check.sha256.empty());
  return result;
}

BundleReadResult ReadBundleFile(const std::string& location, const BundleCheck& check) {
  std::string error;
  auto bytes = readWhole(location, error);
  if (!bytes) {
    BundleReadResult result;
    result.error = location + " LoadFromFile failed.";
    result.detail = "bundle " + check.bundle + " at " + location + ": " + (error.empty() ? "cannot read" : error);
    return result;
  }
  return OpenBundleBytes(location, std::move(*bytes), check);
}
