#include "resources/BundleRead.h"

#include "platform/io/Files.h"
#include "resources/ContentHash.h"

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
  return result;
}

BundleReadResult ReadBundleFile(const std::string& location, const BundleCheck& check) {
  std::string error;
  auto bytes = engine::ReadFile(location, &error);
  if (!bytes) {
    BundleReadResult result;
    result.error = location + " LoadFromFile failed.";
    result.detail = "bundle " + check.bundle + " at " + location + ": " + (error.empty() ? "cannot read" : error);
    return result;
  }
  return OpenBundleBytes(location, std::move(*bytes), check);
}
