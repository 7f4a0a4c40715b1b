/*
 * Serves typed lookups from one JSON object that is read on the first query and then kept in a
 * function-local static. The typed getters go through find, which goes through All, and All loads
 * the file when no values are held. SetFile drops the held values, so a new path takes effect at
 * the next lookup.
 */
#include "platform/io/Settings.h"

#include <cstdlib>
#include <optional>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/JsonRead.h"
#include "platform/io/Paths.h"

namespace engine {
namespace {

struct SettingsState {
  std::optional<std::filesystem::path> file;
  std::optional<nlohmann::json> values;
};

SettingsState& state() {
  static SettingsState s;
  return s;
}

// The pointer leads into the held object, so it must not be kept across SetFile, SetValues or
// Reset.
const nlohmann::json* find(const std::string& key) {
  const auto& all = Settings::All();
  auto it = all.find(key);
  return it == all.end() ? nullptr : &*it;
}

}  // namespace

void Settings::SetFile(const std::filesystem::path& file) {
  state().file = file;
  state().values.reset();
}

std::filesystem::path Settings::FilePath() {
  auto& s = state();
  if (s.file) return *s.file;
  // A variable that is set but empty is passed over, and the package folder's file is used.
  if (const char* env = std::getenv("LUMORA_SETTINGS"); env && *env) return env;
  return Paths::PackagePath() / "settings.json";
}

const nlohmann::json& Settings::All() {
  auto& s = state();
  if (!s.values) {
    // The empty object is stored before reading, so a failed load leaves something valid and is
    // not tried or logged again until SetFile or Reset.
    s.values = nlohmann::json::object();
    auto path = FilePath();
    std::string error;
    auto text = ReadFile(path, &error, kMaxFileBytes);
    if (!text) {
      if (IsTooLarge(error))
        Log::Error("Settings: " + error + "; using no settings");
      else
        Log::Warning("Settings: " + error + "; using no settings");
    } else {
      auto parsed = TryParseJson(*text, &error);
      if (parsed.is_discarded() || !parsed.is_object()) {
        // Only a parse failure has a message to add; a file holding [1, 2] parses but is still
        // refused.
        std::string why = parsed.is_discarded() ? " (" + error + ")" : "";
        Log::Error("Settings: " + path.string() + " is not a JSON object" + why + "; using no settings");
      } else {
        s.values = std::move(parsed);
      }
    }
  }
  return *s.values;
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
  auto* v = find(key);
  return v && v->is_string() ? v->get<std::string>() : defaultValue;
}

int Settings::GetInt(const std::string& key, int defaultValue) {
  auto* v = find(key);
  // A value written as 3.0 is not an integer to the JSON library and gives the default, while
  // GetDouble accepts both 3 and 3.0.
  return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}

double Settings::GetDouble(const std::string& key, double defaultValue) {
  auto* v = find(key);
  return v && v->is_number() ? v->get<double>() : defaultValue;
}

bool Settings::GetBool(const std::string& key, bool defaultValue) {
  auto* v = find(key);
  return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

bool Settings::Has(const std::string& key) { return find(key) != nullptr; }

void Settings::SetValues(nlohmann::json values) { state().values = std::move(values); }

void Settings::Reset() { state() = SettingsState{}; }

}  // namespace engine
