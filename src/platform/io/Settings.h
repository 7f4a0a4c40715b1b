#pragma once
// Deployment settings: one JSON object of values such as server hosts, keys, ids and the app
// version, read from a settings file. The file is the one given to SetFile (the --settings
// option), else the one named by LUMORA_SETTINGS, else "settings.json" in the package
// folder. A missing, malformed, too large or too deeply nested file is logged once and reads
// as empty.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

class Settings {
public:
  // The largest settings file read; the game's is half a kilobyte.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

  static void SetFile(const std::filesystem::path& file);
  static std::filesystem::path FilePath();
  static const nlohmann::json& All();

  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static int GetInt(const std::string& key, int defaultValue = 0);
  static double GetDouble(const std::string& key, double defaultValue = 0);
  static bool GetBool(const std::string& key, bool defaultValue = false);
  static bool Has(const std::string& key);

  // Replaces the loaded values (tests and tools).
  static void SetValues(nlohmann::json values);
  static void Reset();
};

}  // namespace engine
