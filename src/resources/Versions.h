#pragma once
// Versions: the record of downloads, "download.txt" in the downloaded-content folder. For
// each partly or fully downloaded file (by its save path) the version it belongs to, which
// decides whether a download may continue where it stopped.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Owner.h"
#include "platform/io/Files.h"

class Versions {
public:
  static constexpr const char* versionFile = "download.txt";
  static constexpr char splitKey = '=';

  static inline std::map<std::string, std::string> data;

  // Clears the record and reads the file when there is one.
  static void Load();
  // Replaces the file with one line per entry (key, '=', value), the record as it is now,
  // written on a worker after every record write asked before (WriteRecordFile); `done`
  // hears the result on the main thread while `owner` is alive.
  static void Save(engine::OwnerHandle owner, std::function<void(const engine::IoResult&)> done);
  static std::optional<std::string> Get(const std::string& key);
  static void Set(const std::string& key, const std::string& version);
  static void Remove(const std::string& key);
  static void Clear() { data.clear(); }
  static std::string FilePath();
};
