#include "resources/BundleRead.h"

#include <filesystem>

#include "platform/io/Files.h"
#include "resources/ContentHash.h"

namespace {

// Why a bundle of `size` bytes is not used, or nothing when its size is the manifest's.
std::optional<std::string> sizeMismatch(const std::string& location, std::uintmax_t size, const BundleCheck& check) {
  if (check.size < 0 || size == static_cast<std::uintmax_t>(check.size)) return std::nullopt;
  return "bundle " + check.bundle + " at " + location + " has " + std::to_string(size) + " bytes, the manifest says " +
         std::to_string(check.size) + "; not used";
}

BundleReadResult failed(const std::string& location, std::string detail) {
  BundleReadResult result;
  result.error = location + " LoadFromFile failed.";
  result.detail = std::move(detail);
  return result;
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
  auto fail = [&](std::string detail) { return failed(location, std::move(detail)); };
  if (auto mismatch = sizeMismatch(location, bytes.size(), check)) return fail(std::move(*mismatch));
  if (!check.sha256.empty()) {
    std::string actual = Sha256Hex(bytes);
    if (actual != check.sha256)
      return fail("bundle " + check.bundle + " at " + location + " has SHA-256 " + actual + ", the manifest says " +
                  check.sha256 + "; not used");
  }
  std::string error;
  BundleReadResult result;
  result.archive = BundleArchive::Open(std::move(bytes), &error);
  if (!result.archive) return fail("bundle " + check.bundle + " at " + location + ": " + error);
  result.archive->SetVerified(!check.sha256.empty());
  return result;
}

BundleReadResult ReadBundleFile(const std::string& location, const BundleCheck& check) {
  // The size is checked before the bytes are read: a file of the wrong size is not read at all.
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(location, ec);
  if (!ec)
    if (auto mismatch = sizeMismatch(location, size, check)) return failed(location, std::move(*mismatch));
  std::string error;
  auto bytes = engine::ReadFile(location, &error, BundleArchive::kMaxArchiveBytes);
  if (!bytes) {
    if (error.empty()) error = "cannot read";
    return failed(location, "bundle " + check.bundle + " at " + location + ": " + error);
  }
  return OpenBundleBytes(location, std::move(*bytes), check);
}
