#include "resources/BundleRead.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "resources/ContentHash.h"

namespace {

// Why a bundle of `size` bytes is not used, or nothing when its size is the manifest's.
std::optional<std::string> sizeMismatch(const std::string& location, std::uintmax_t size, const BundleCheck& check) {
  if (check.size < 0 || size == static_cast<std::uintmax_t>(check.size)) return std::nullopt;
  return "bundle " + check.bundle + " at " + location + " has " + std::to_string(size) + " bytes, the manifest says " +
         std::to_string(check.size) + "; not used";
}

std::string HexOf(std::string_view bytes) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += hex[c >> 4];
    out += hex[c & 0xF];
  }
  return out;
}

// Lower-case hex SHA-256 of what is left of an open file, read in pieces; nothing when it
// cannot be read.
std::optional<std::string> Sha256HexOf(std::FILE* file) {
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  std::vector<char> piece(1 << 16);
  for (;;) {
    std::size_t got = std::fread(piece.data(), 1, piece.size(), file);
    if (got > 0) EVP_DigestUpdate(context.get(), piece.data(), got);
    if (got < piece.size()) break;
  }
  if (std::ferror(file)) return std::nullopt;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest, &length);
  return HexOf(std::string_view(reinterpret_cast<const char*>(digest), length));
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
  // The archive stays on the file and reads an entry when it is asked for; the file is
  // checked through the same open file the archive then reads, so what was checked is what
  // is read. The size is checked before anything is read: a file of the wrong size is not
  // read at all.
  auto fail = [&](std::string detail) { return failed(location, std::move(detail)); };
  std::FILE* opened = std::fopen(location.c_str(), "rb");
  if (!opened) {
    const int why = errno;
    BundleReadResult result = fail("bundle " + check.bundle + " at " + location + ": cannot read: " + std::strerror(why));
    result.missing = why == ENOENT;
    return result;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened, &std::fclose);
  struct stat info {};
  if (::fstat(::fileno(opened), &info) != 0 || !S_ISREG(info.st_mode))
    return fail("bundle " + check.bundle + " at " + location + ": not a readable file");
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (auto mismatch = sizeMismatch(location, size, check)) return fail(std::move(*mismatch));
  if (size > BundleArchive::kMaxArchiveBytes)
    return fail("bundle " + check.bundle + " at " + location + ": too large: the bundle has " + std::to_string(size) +
                " bytes, more than " + std::to_string(BundleArchive::kMaxArchiveBytes));
  if (!check.sha256.empty()) {
    std::optional<std::string> actual = Sha256HexOf(opened);
    if (!actual) return fail("bundle " + check.bundle + " at " + location + ": cannot read: " + std::strerror(errno));
    if (*actual != check.sha256)
      return fail("bundle " + check.bundle + " at " + location + " has SHA-256 " + *actual + ", the manifest says " +
                  check.sha256 + "; not used");
    std::rewind(opened);
  }
  std::string error;
  BundleReadResult result;
  result.archive = BundleArchive::OpenFile(file.release(), location, &error);
  if (!result.archive) return fail("bundle " + check.bundle + " at " + location + ": " + error);
  result.archive->SetVerified(!check.sha256.empty());
  return result;
}
