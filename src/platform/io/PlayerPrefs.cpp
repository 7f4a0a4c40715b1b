/*
 * Holds a flat set of number and string settings in memory and keeps them in one JSON file. Reads
 * and changes go through ready, which picks the file, loads it once and hooks saving to quit and
 * pause. Changes touch only memory and mark it dirty; Save writes the file, and does nothing while
 * the store is clean. Reset drops unsaved changes and returns the state to unopened.
 */
#include "platform/io/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/JsonRead.h"
#include "platform/io/Paths.h"

namespace engine {
namespace {

struct PrefsState {
  std::optional<std::filesystem::path> file;
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  bool loaded = false;
  bool dirty = false;
  bool hooked = false;
};

PrefsState& state() {
  static PrefsState s;
  return s;
}

void load(PrefsState& s) {
  s.values = nlohmann::ordered_json::object();
  s.dirty = false;
  std::error_code ec;
  if (!std::filesystem::exists(*s.file, ec)) return;
  std::string error;
  auto text = ReadFile(*s.file, &error, PlayerPrefs::kMaxFileBytes);
  // An oversized file goes on to be set aside like a malformed one; after other read errors the
  // file is left where it is.
  if (!text && !IsTooLarge(error)) {
    Log::Error("PlayerPrefs: " + error);
    return;
  }
  auto parsed = text ? TryParseJson<nlohmann::ordered_json>(*text, &error) : nlohmann::ordered_json();
  // Here text is missing only for an oversized file, and error then already holds the reason, as
  // it does after a failed parse. Valid JSON such as [1] brings no reason of its own, so one is
  // given.
  if (!text || parsed.is_discarded() || !parsed.is_object()) {
    if (text && !parsed.is_discarded()) error = "not a JSON object";
    auto aside = SetFileAside(*s.file);
    Log::Error("PlayerPrefs: " + s.file->string() + " is not a valid store (" + error + "); set aside as " +
               aside.string() + ", starting empty");
    return;
  }
  for (auto& [key, value] : parsed.items()) {
    // Only numbers and strings are taken; entries such as true or [1] are dropped.
    if (value.is_number() || value.is_string()) s.values[key] = value;
  }
}

PrefsState& ready() {
  PrefsState& s = state();
  if (!s.file) s.file = Paths::PersistentDataPath() / "playerprefs.json";
  if (!s.loaded) {
    load(s);
    s.loaded = true;
  }
  if (!s.hooked) {
    s.hooked = true;
    FrameLoop::AddQuitHandler([] { PlayerPrefs::Save(); });
    FrameLoop::AddPauseHandler([](bool paused) {
      if (paused) PlayerPrefs::Save();
    });
  }
  return s;
}

// The pointer leads into the store itself, so use it before the next change to the store.
const nlohmann::ordered_json* find(const std::string& key) {
  auto& v = ready().values;
  auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}

struct ResetHook {
  ResetHook() { OnHostReset([] { PlayerPrefs::Reset(); }); }
} resetHook;

}  // namespace

// Types aren't converted: after SetFloat(key, 5), GetInt gives the default. This also holds after
// a reload, since the float is dumped as 5.0 and parsed as a float again.
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  auto* v = find(key);
  return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  auto* v = find(key);
  return v && v->is_number_float() ? v->get<float>() : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  auto* v = find(key);
  return v && v->is_string() ? v->get<std::string>() : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  auto& s = ready();
  s.values[key] = value;
  s.dirty = true;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  auto& s = ready();
  s.values[key] = static_cast<double>(value);
  s.dirty = true;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  auto& s = ready();
  s.values[key] = value;
  s.dirty = true;
}

bool PlayerPrefs::HasKey(const std::string& key) { return find(key) != nullptr; }

void PlayerPrefs::DeleteKey(const std::string& key) {
  auto& s = ready();
  if (s.values.erase(key) > 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
  auto& s = ready();
  s.values = nlohmann::ordered_json::object();
  s.dirty = true;
}

bool PlayerPrefs::Save() {
  auto& s = ready();
  if (!s.dirty) return true;
  // Invalid UTF-8 in a stored string is replaced rather than failing the whole save.
  std::string text = s.values.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace);
  if (auto r = WriteFileAtomically(*s.file, text); !r) {
    Log::Error("PlayerPrefs: save failed: " + r.error);
    return false;
  }
  // Cleared only after a successful write, so a failed save is tried again by the next one.
  s.dirty = false;
  return true;
}

// Loading replaces the values in memory, so call Save first to keep unsaved changes to the
// previous file.
void PlayerPrefs::Open(const std::filesystem::path& file) {
  auto& s = state();
  s.file = file;
  s.loaded = false;
  ready();
}

std::filesystem::path PlayerPrefs::File() { return ready().file.value(); }

void PlayerPrefs::Reset() {
  auto& s = state();
  s.file.reset();
  s.values = nlohmann::ordered_json::object();
  s.loaded = false;
  s.dirty = false;
  s.hooked = false;  // the frame loop's handlers were cleared by the host reset
}

}  // namespace engine
