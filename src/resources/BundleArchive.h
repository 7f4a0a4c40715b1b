#pragma once
// An opened bundle: a zip archive, either held in memory (opened from its bytes) or on a file
// (opened from its path: only the archive's directory is read, and an entry's bytes are read
// from the file when it is asked for, so an open bundle costs next to no memory). Entries are
// found by their full asset path or, failing that, by file name (case-insensitive, first in
// archive order). Reading is safe from several threads at once.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct zip;
struct zip_source;
typedef struct zip_source zip_source_t;

class BundleArchive {
public:
  // Limits of a bundle from outside, checked before the memory is taken; past one the
  // error starts with "too large". The generated bundles are up to 11.3 MB with 80 entries,
  // the biggest a 332 KB picture. 64 MB holds a picture group several times that size;
  // 10,000 entries bound what the zip reader allocates for its directory; 32 MB holds a
  // 4096 x 4096 picture.
  static constexpr std::size_t kMaxArchiveBytes = 64 * 1024 * 1024;
  static constexpr std::uint64_t kMaxEntries = 10000;
  static constexpr std::size_t kMaxEntryBytes = 32 * 1024 * 1024;

  // Opens the bytes of a zip file; nothing when they are not one (`error` says why).
  static std::shared_ptr<BundleArchive> Open(std::string bytes, std::string* error = nullptr);
  static std::shared_ptr<BundleArchive> OpenFile(const std::string& path, std::string* error = nullptr);
  // The same over a file already opened from `path` (read from its start); the archive takes
  // the file over, on failure too. The file stays open while the archive lives, so a file
  // renamed over that path later (an update) does not change what this archive reads.
  static std::shared_ptr<BundleArchive> OpenFile(std::FILE* file, const std::string& path,
                                                 std::string* error = nullptr);
  ~BundleArchive();
  BundleArchive(const BundleArchive&) = delete;
  BundleArchive& operator=(const BundleArchive&) = delete;

  // Entry names in archive order, directories left out.
  const std::vector<std::string>& Entries() const { return entries_; }
  // The entry name an asset path resolves to, if any.
  std::optional<std::string> Resolve(const std::string& assetPath) const;
  bool Contains(const std::string& assetPath) const { return Resolve(assetPath).has_value(); }
  // The bytes of the entry an asset path resolves to; an entry of more than maxBytes is not
  // read.
  std::optional<std::string> Read(const std::string& assetPath, std::string* error = nullptr,
                                  std::size_t maxBytes = kMaxEntryBytes) const;
  // The archive's size; the bytes of it held in memory (none for one on a file).
  std::size_t SizeInBytes() const { return size_; }
  std::size_t HeldBytes() const { return bytes_.size(); }
  // The bytes were checked against a content hash: stored entries are then read without
  // checking their own checksum again.
  void SetVerified(bool verified) { verified_ = verified; }
  bool verified() const { return verified_; }

private:
  BundleArchive() = default;
  // Opens the zip reader over `source` (taken over) for an archive of `size_` bytes.
  static std::shared_ptr<BundleArchive> OpenSource(std::shared_ptr<BundleArchive> archive, zip_source_t* source,
                                                   std::string* error);
  // A handle of its own over the same bytes (the same file, not whatever has its path
  // now); nothing when none can be had.
  zip* OpenSecondHandle() const;
  std::optional<std::string> ReadWith(zip* handle, const std::string& entry, std::size_t maxBytes,
                                      std::string* error) const;
  std::string bytes_;
  std::size_t size_ = 0;
  // For an archive on a file: its path and identity, to open second handles by.
  std::string path_;
  std::uint64_t device_ = 0, inode_ = 0;
  zip* archive_ = nullptr;
  std::vector<std::string> entries_;
  std::vector<std::string> lowerFileNames_;
  mutable std::mutex mutex_;
  bool verified_ = false;
};
