#pragma once
// File helpers of the resource layer: byte counts as text, emptying and copying folders,
// and one protobuf message per file.

#include <google/protobuf/message_lite.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class FileUtils {
public:
  // "1023B", "1.00K", "1.50K", "1.00M", "1.00G", "1.00T" (two decimals above bytes).
  static std::string GetFileSize(std::int64_t size);
  // Deletes every subfolder (recursively) and every file directly in `path`, keeping `path`.
  // Links are never followed: a link inside is removed as a link, and when `path` itself is
  // a link, the link is removed and what it points to is left alone. Each deletion is logged.
  static void DeleteFilesInPath(const std::filesystem::path& path);
  // Deletes one file, link or folder (with everything in it, links not followed); logged.
  static bool DeleteEntry(const std::filesystem::path& path);
  // Whether `path` lies inside `root` with no link on the way (the path itself included), so
  // that deleting it cannot reach outside `root`.
  static bool IsInsideWithoutLinks(const std::filesystem::path& root, const std::filesystem::path& path);
  static bool IsExist(const std::filesystem::path& path);
  // Copies a folder with everything in it, replacing files of the same name.
  static bool CopyDirectory(const std::filesystem::path& from, const std::filesystem::path& to);
  // One message per file, replaced atomically.
  static bool SaveProtoFile(const std::filesystem::path& path, const google::protobuf::MessageLite& message);
  template <class T>
  static std::unique_ptr<T> LoadProtoFile(const std::filesystem::path& path) {
    auto message = std::make_unique<T>();
    return LoadProtoInto(path, *message) ? std::move(message) : nullptr;
  }

private:
  static bool LoadProtoInto(const std::filesystem::path& path, google::protobuf::MessageLite& message);
};
