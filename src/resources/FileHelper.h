#pragma once
// Whole-file reads and writes for the game's cached data. Writes create the folder first and
// replace the file atomically; a failed write is logged with the path and the content.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/JsonRead.h"
#include "platform/io/Paths.h"

class FileHelper {
public:
  static bool WriteAllText(const std::filesystem::path& path, std::string_view content);
  static bool WriteAllBytes(const std::filesystem::path& path, std::string_view bytes);
  // The file's text, or empty when it cannot be read.
  static std::string readAllText(const std::filesystem::path& path);
  // The cache folder ("Caches" in the persistent data folder).
  static std::filesystem::path CachePath();
  static void DeleteAllCacheFiles();

  // The largest JSON file read; a bigger one is refused as "too large". The game's JSON
  // files are a few kilobytes.
  static constexpr std::size_t kMaxJsonFileBytes = 16 * 1024 * 1024;

  // A JSON file of the cache folder / of the built-in resources, read as T; nothing when the
  // file is missing or does not read as T (logged). A cache file that does not read (too
  // large, malformed, nested too deep, of another shape) is set aside.
  template <class T>
  static std::optional<T> GetJsonDataFromCaches(const std::string& fileName) {
    return ReadJson<T>(CachePath() / fileName, true);
  }
  template <class T>
  static std::optional<T> GetJsonDataFromResource(const std::string& path) {
    return ReadJson<T>(engine::Paths::PackagePath() / path, false);
  }

private:
  template <class T>
  static std::optional<T> ReadJson(const std::filesystem::path& file, bool setAside) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::string error;
    bool unusable = false;  // read, or refused for its size, but not a T: kept aside
    try {
      auto text = engine::ReadFile(file, &error, kMaxJsonFileBytes);
      unusable = text || engine::IsTooLarge(error);
      if (text) return engine::ParseJson(*text).get<T>();
    } catch (const std::exception& e) {
      error = e.what();
    }
    std::string note;
    if (setAside && unusable) note = "; set aside as " + engine::SetFileAside(file).string();
    engine::Log::Error("cannot read " + file.string() + ": " + error + note);
    return std::nullopt;
  }
};
