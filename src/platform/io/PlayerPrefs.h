#pragma once
// The engine's key-value settings store: typed int, float and string values by key, kept in
// one JSON object in "playerprefs.json" of the persistent data folder. Changes are held in
// memory until Save (also run when the app quits or goes to the background); the file is
// replaced atomically. A key holds one type: reading it as another type gives the default.
// A store file that does not parse (or is too large, or nests deeper than
// kJsonMaxDepth) is set aside with a log line and the store starts empty.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

class PlayerPrefs {
public:
  // The largest store file read. The game keeps its progress document and a few dozen keys
  // here, some tens of kilobytes for a player deep into the game; a bigger file is no store
  // of ours and is set aside as "too large".
  static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Save();  // false when the file could not be written (the values stay in memory)

  // The file in use; opening another one drops unsaved changes of the current one.
  static void Open(const std::filesystem::path& file);
  static std::filesystem::path File();
  static void Reset();  // forget the loaded store without saving (tests)
};

}  // namespace engine
