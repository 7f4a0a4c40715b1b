#pragma once
// The save file's store: a PrefsModel kept in memory and written to "prefsData.txt" in the
// persistent data folder on demand (every write when AutoSaveData is on, else only at
// ManualySave). The file is replaced atomically; temporaries left by interrupted saves are
// removed when the file is loaded. With a codeword the JSON text is scrambled before
// writing and unscrambled after reading. A file that cannot be read or decoded is set aside
// (renamed, logged) and the store starts empty. The file's text is PrefsCodec's.
//
//   PrefsManager::inst().Initialize(false, std::nullopt);   // codeword from the settings
//   PrefsManager::inst().SetInt(PrefsKey::KEY_SOUND_MUSIC, 1);
//   PrefsManager::inst().SetValue("user_GamePrefs", info);   // records go in as JSON text
//   auto info = PrefsManager::inst().GetValue<PrefsInfo>("user_GamePrefs");
//   PrefsManager::inst().ManualySave();

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/io/JsonRead.h"
#include "progress/PrefsCodec.h"
#include "progress/PrefsModel.h"
#include "util/Singleton.h"

class PrefsManager : public Singleton<PrefsManager> {
public:
  static constexpr const char* FILE_NAME = "prefsData.txt";
  // The settings key that holds the save file's codeword (see PrefsCodec).
  static constexpr const char* CODEWORD_SETTING = PrefsCodec::CODEWORD_SETTING;
  // Shown once a run when the file cannot be written.
  static constexpr const char* SAVE_FAILED_TIP = "存档保存失败，请检查存储空间";

  static PrefsManager& inst() { return Instance(); }

  bool hasInit = false;
  bool ScrambleSaveData = false;
  std::optional<std::string> EncryptionCodeword;
  bool AutoSaveData = true;

  // The codeword from the deployment settings, or none when the setting is empty or absent.
  static std::optional<std::string> ConfiguredCodeword();

  // Fixes the mode and loads the file (creating it when missing). Without a codeword the
  // one in the deployment settings is used, if any; an empty codeword counts as none.
  void Initialize(bool autoSaveData, std::optional<std::string> encryptionCodeword);

  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, std::int32_t value);
  void SetUint(const std::string& key, std::uint32_t value);
  void SetFloat(const std::string& key, float value);
  void SetBool(const std::string& key, bool value);

  std::string GetString(const std::string& key, const std::string& defaultValue = "");
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
  std::uint32_t GetUint(const std::string& key, std::uint32_t defaultValue = 0);
  float GetFloat(const std::string& key, float defaultValue = 0);
  bool GetBool(const std::string& key, bool defaultValue = false);

  bool HasKey(const std::string& key);
  bool HasKeyForString(const std::string& key);
  bool HasKeyForInt(const std::string& key);
  bool HasKeyForUint(const std::string& key);
  bool HasKeyForFloat(const std::string& key);
  bool HasKeyForBool(const std::string& key);

  void DeleteKey(const std::string& key);
  void DeleteString(const std::string& key);
  void DeleteInt(const std::string& key);
  void DeleteUint(const std::string& key);
  void DeleteFloat(const std::string& key);
  void DeleteBool(const std::string& key);

  // Writes an empty model to the file and goes on with it.
  void DeleteAll();
  // Writes the file now. False (and logged) when it could not be written; the old file is
  // then left as it was. The first failure of a run also shows SAVE_FAILED_TIP.
  bool ManualySave();
  // For a file whose content is damaged though it decoded: moves it aside (logged with the
  // reason and the aside name) and writes the store's content in its place at once. The
  // aside path, or empty (logged) when it could not be kept; when the new file cannot be
  // written the old one is put back.
  std::filesystem::path KeepFileAside(const std::string& reason);

  // Strings, int32, uint32, float and bool go to their typed setter; any other value is
  // stored as its JSON text (members in declaration order) with SetString.
  template <class T>
  void SetValue(const std::string& key, const T& value);
  // The reverse. For the five simple types: the stored value, else defaultValue. For other
  // types the stored string decoded from JSON; an absent or empty string yields
  // defaultValue. A stored string that is not a valid record raises nlohmann::json::exception.
  template <class T>
  std::optional<T> GetValue(const std::string& key, std::optional<T> defaultValue = std::nullopt);

  // The in-memory model (loaded on first access).
  const PrefsModel& LatestData();

  // The file's path in the persistent data folder.
  static std::filesystem::path FilePath();

private:
  PrefsModel& Model();
  void Load();
  void AutoSave();
  // Removes the temporary files that interrupted saves left next to the file.
  void RemoveStaleTemporaries();

  std::optional<PrefsModel> _latestData;
  bool saveFailureShown_ = false;
};

template <class T>
void PrefsManager::SetValue(const std::string& key, const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    SetString(key, value);
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    SetInt(key, value);
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    SetUint(key, value);
  } else if constexpr (std::is_same_v<T, float>) {
    SetFloat(key, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    SetBool(key, value);
  } else {
    SetString(key, nlohmann::ordered_json(value).dump());
  }
}

template <class T>
std::optional<T> PrefsManager::GetValue(const std::string& key, std::optional<T> defaultValue) {
  if constexpr (std::is_same_v<T, std::string>) {
    return HasKeyForString(key) ? std::optional<T>(GetString(key)) : defaultValue;
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    return HasKeyForInt(key) ? std::optional<T>(GetInt(key)) : defaultValue;
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    return HasKeyForUint(key) ? std::optional<T>(GetUint(key)) : defaultValue;
  } else if constexpr (std::is_same_v<T, float>) {
    return HasKeyForFloat(key) ? std::optional<T>(GetFloat(key)) : defaultValue;
  } else if constexpr (std::is_same_v<T, bool>) {
    return HasKeyForBool(key) ? std::optional<T>(GetBool(key)) : defaultValue;
  } else {
    std::string text = GetString(key, "");
    if (text.empty()) return defaultValue;
    return engine::ParseJson(text).template get<T>();
  }
}
