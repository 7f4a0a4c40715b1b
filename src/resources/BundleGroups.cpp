/*
 * Keeps the downloaded groups in one shared map, filled from and written to a JSON file. The map
 * is cleared when the host resets.
 */
#include "resources/BundleGroups.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/io/JsonRead.h"
#include "resources/RecordLines.h"
#include "resources/Utility.h"

namespace {

// The static object registers the reset callback during static initialisation, before any call to
// BundleGroups is needed.
struct ResetHook {
  ResetHook() {
    engine::OnHostReset([] { BundleGroups::Clear(); });
  }
} resetHook;

}  // namespace

std::string BundleGroups::FilePath() { return Utility::updatePath() + groupFile; }

void BundleGroups::Load() {
  data.clear();
  auto text = ReadRecordFile(FilePath(), "BundleGroups");
  if (!text) return;
  try {
    // The whole list is converted before the first group is stored; of two groups with one name
    // the later wins.
    for (const BundleGroup& group : engine::ParseJson(*text).get<std::vector<BundleGroup>>())
      data[group.groupName] = group;
  } catch (const nlohmann::json::exception& e) {
    data.clear();
    auto aside = engine::SetFileAside(FilePath());
    engine::Log::Warning("BundleGroups: " + FilePath() + " is not a list of groups (" + e.what() + "); kept as " +
                         aside.string());
  }
}

void BundleGroups::Save(engine::OwnerHandle owner, std::function<void(const engine::IoResult&)> done) {
  nlohmann::json list = nlohmann::json::array();
  // The map key is not written: a group set under another key comes back under its groupName.
  for (const auto& [name, group] : data) list.push_back(group);
  WriteRecordFile(FilePath(), list.dump(2) + "\n", std::move(owner), std::move(done));
}

std::optional<BundleGroup> BundleGroups::Get(const std::string& key) {
  auto it = data.find(key);
  if (it == data.end()) return std::nullopt;
  return it->second;
}
