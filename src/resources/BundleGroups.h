#pragma once
// BundleGroups: the record of downloaded bundle groups, kept in "group.json" of the
// downloaded-content folder (a JSON list of BundleGroup). The same file also holds the
// copy of the server's group list (UpdateControl); both are lists of groups.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Owner.h"
#include "platform/io/Files.h"
#include "resources/BundleGroup.h"

class BundleGroups {
public:
  static constexpr const char* DEFAULT_GROUP = "default";
  static constexpr const char* groupFile = "group.json";
  static constexpr char splitKey = '=';

  static inline std::map<std::string, BundleGroup> data;

  // Clears the record and reads the file when there is one; a file that is not a list of
  // groups is set aside (renamed) and the record stays empty.
  static void Load();
  // Rewrites the file with every recorded group as they are now, on a worker after every
  // record write asked before (WriteRecordFile); `done` hears the result on the main thread
  // while `owner` is alive.
  static void Save(engine::OwnerHandle owner, std::function<void(const engine::IoResult&)> done);
  static void Set(const std::string& key, const BundleGroup& group) { data[key] = group; }
  static std::optional<BundleGroup> Get(const std::string& key);
  static void Clear() { data.clear(); }
  static std::string FilePath();
};
