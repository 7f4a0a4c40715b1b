/*
 * Keeps the download record in a static map and moves it to and from its text file as key=value
 * lines. Changes through Set and Remove stay in memory until Save is called. A host reset empties
 * the map but leaves the file alone.
 */
#include "resources/Versions.h"

#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "resources/RecordLines.h"
#include "resources/Utility.h"

namespace {

struct ResetHook {
  ResetHook() {
    engine::OnHostReset([] { Versions::Clear(); });
  }
} resetHook;

}  // namespace

std::string Versions::FilePath() { return Utility::updatePath() + versionFile; }

void Versions::Load() {
  // Cleared before reading, so a failed read leaves an empty record, not the old one.
  data.clear();
  auto text = ReadRecordFile(FilePath(), "Versions");
  if (!text) return;
  // A key that appears twice keeps its last value.
  for (auto& [key, value] : ReadRecordLines(*text, splitKey)) data[key] = value;
}

void Versions::Save(engine::OwnerHandle owner, std::function<void(const engine::IoResult&)> done) {
  std::string text;
  for (const auto& [key, value] : data) text += key + splitKey + value + "\n";
  WriteRecordFile(FilePath(), std::move(text), std::move(owner), std::move(done));
}

std::optional<std::string> Versions::Get(const std::string& key) {
  auto it = data.find(key);
  if (it == data.end()) return std::nullopt;
  return it->second;
}

void Versions::Set(const std::string& key, const std::string& version) { data[key] = version; }

void Versions::Remove(const std::string& key) { data.erase(key); }
