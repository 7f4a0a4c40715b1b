#pragma once
// An opened bundle: a zip archive held in memory. Entries are found by their full asset path
// or, failing that, by file name (case-insensitive, first in archive order). Reading is
// safe from several threads at once.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct zip;

class BundleArchive {
public:
  // Opens the bytes of a zip file; nothing when they are not one (`error` says why).
  static std::shared_ptr<BundleArchive> Open(std::string bytes, std::string* error = nullptr);
  static std::shared_ptr<BundleArchive> OpenFile(const std::string& path, std::string* error = nullptr);
  ~BundleArchive();
  BundleArchive(const BundleArchive&) = delete;
  BundleArchive& operator=(const BundleArchive&) = delete;

  // Entry names in archive order, directories left out.
  const std::vector<std::string>& Entries() const { return entries_; }
  // The entry name an asset path resolves to, if any.
  std::optional<std::string> Resolve(const std::string& assetPath) const;
  bool Contains(const std::string& assetPath) const { return Resolve(assetPath).has_value(); }
  // The bytes of the entry an asset path resolves to.
  std::optional<std::string> Read(const std::string& assetPath, std::string* error = nullptr) const;
  std::size_t SizeInBytes() const { return bytes_.size(); }
  // The bytes were checked against a content hash: stored entries are then read without
  // checking their own checksum again.
  void SetVerified(bool verified) { verified_ = verified; }
  bool verified() const { return verified_; }

private:
  BundleArchive() = default;
  std::optional<std::string> ReadWith(zip* handle, const std::string& entry, std::string* error) const;
  std::string bytes_;
  zip* archive_ = nullptr;
  std::vector<std::string> entries_;
  std::vector<std::string> lowerFileNames_;
  mutable std::mutex mutex_;
  bool verified_ = false;
};
