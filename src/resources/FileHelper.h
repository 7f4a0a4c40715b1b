#pragma once
// Whole-file reads and writes for the game's cached data. Writes create the folder first and
// replace the file atomically; a failed write is logged with the path and the content.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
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

  // A JSON file of the cache folder / of the built-in resources, read as T; nothing when the
  // file is missing or does not read as T (logged).
  template <class T>
  static std::optional<T> GetJsonDataFromCaches(const std::string& fileName) {
    return ReadJson<T>(CachePath() / fileName);
  }
  template <class T>
  static std::optional<T> GetJsonDataFromResource(const std::string& path) {
    return ReadJson<T>(engine::Paths::PackagePath() / path);
  }

private:
  template <class T>
  static std::optional<T> ReadJson(const std::filesystem::path& file) {
    auto text = engine::ReadFile(file);
    if (!text) return std::nullopt;
    try {
      return nlohmann::json::parse(*text).get<T>();
    } catch (const std::exception& e) {
      engine::Log::Error("cannot read " + file.string() + ": " + e.what());
      return std::nullopt;
    }
  }
};
