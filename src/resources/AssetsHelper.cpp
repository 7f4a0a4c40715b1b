/*
 * Decides which downloaded bundles survive, going by the app version stored in the preferences.
 * IsExpire compares that version with the running one, ClearLocalAssets clears the content, and
 * SaveAssetVersion records the running version. The clearing has to come before the saving,
 * because it reads the stored key to choose between deleting everything and checking bundle by
 * bundle. The second path goes through ClearUncheckedAssets, which passes the names it deleted to
 * DropVersionLines.
 */
#include "resources/AssetsHelper.h"

#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "resources/BundleRead.h"
#include "resources/Bundles.h"
#include "resources/FileUtils.h"
#include "resources/Utility.h"

// A bundle's name is what stands before the first ':'; a line without one counts as a name in
// full. With "ui" in `gone`, the line "ui:3" is dropped and "ui2:3" stays.
void AssetsHelper::DropVersionLines(const std::filesystem::path& file, const std::set<std::string>& gone) {
  if (gone.empty()) return;
  auto text = engine::ReadFile(file);
  if (!text) return;
  std::istringstream in(*text);
  std::string line, kept;
  while (std::getline(in, line)) {
    const std::string name = line.substr(0, line.find(':'));
    if (gone.count(name)) continue;
    kept += line + "\n";
  }
  if (auto written = engine::WriteFileAtomically(file, kept); !written)
    engine::Log::Warning("cannot rewrite " + file.string() + ": " + written.error);
}

// True does not by itself mean an update: a missing version counts as expired too.
bool AssetsHelper::IsExpire() {
  if (!engine::PlayerPrefs::HasKey(KEY_ASSETS_VERSION)) return true;
  return engine::PlayerPrefs::GetString(KEY_ASSETS_VERSION) != engine::Device::AppVersion();
}

// Does not compare versions: any stored version leads to full deletion, so call it only after
// IsExpire returned true.
void AssetsHelper::ClearLocalAssets() {
  const auto folder = engine::Paths::PersistentDataPath() / Utility::AssetBundles;
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // existing and is removed.
  const auto status = std::filesystem::symlink_status(folder, ec);
  if (!std::filesystem::exists(status)) return;
  if (engine::PlayerPrefs::HasKey(KEY_ASSETS_VERSION)) {
    engine::Log::Warning("the downloaded content of app version " + engine::PlayerPrefs::GetString(KEY_ASSETS_VERSION) +
                         " is deleted (running " + engine::Device::AppVersion() + ")");
    FileUtils::DeleteFilesInPath(folder);
    return;
  }
  if (!std::filesystem::is_directory(status)) {
    // A link is removed as a link (and logged); anything else in the folder's place goes.
    if (std::filesystem::is_symlink(status))
      FileUtils::DeleteFilesInPath(folder);
    else
      FileUtils::DeleteEntry(folder);
    return;
  }
  engine::Log::Warning("no content version stored: the downloaded bundles that check out are kept");
  const std::string platform = Utility::GetPlatform();
  const auto packageFolder = engine::Paths::PackagePath() / Utility::AssetBundles / platform;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code entryError;
    // is_directory follows links, hence the separate is_symlink test: a link named like the
    // platform is deleted, not searched.
    if (entry.path().filename() == platform && entry.is_directory(entryError) && !entry.is_symlink(entryError))
      ClearUncheckedAssets(entry.path(), platform, packageFolder);
    else
      FileUtils::DeleteEntry(entry.path());
  }
}

int AssetsHelper::ClearUncheckedAssets(const std::filesystem::path& folder, const std::string& platform,
                                       const std::filesystem::path& packageFolder) {
  std::string error;
  auto manifest = Bundles::ReadDependencyManifest((folder / platform).string(), &error);
  // Taken before the package's manifest may step in: further down, the downloaded manifest file
  // stays only if it could itself be read.
  bool ownManifest = manifest.has_value();
  if (!manifest) {
    if (std::filesystem::exists(folder / platform))
      engine::Log::Warning("the downloaded dependency manifest does not read (" + error + ")");
    manifest = Bundles::ReadDependencyManifest((packageFolder / platform).string(), &error);
  }
  const std::set<std::string> records = {VERSIONS_FILE, GROUP_FILE, DOWNLOAD_FILE};
  std::set<std::string> gone;
  int deleted = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    std::error_code entryError;
    const bool plainFile = entry.is_regular_file(entryError) && !entry.is_symlink(entryError);
    bool keep = false;
    if (plainFile && records.count(name)) {
      keep = true;
    } else if (plainFile && name == platform) {
      keep = ownManifest;
    } else if (plainFile && manifest) {
      // A bundle the manifest does not list is deleted unread; with no manifest from either place,
      // only the download records stay.
      if (const BundleInfo* info = manifest->Find(name)) {
        BundleReadResult read = ReadBundleFile(entry.path().string(), BundleCheck::From(name, info));
        keep = read.archive != nullptr;
        if (!keep) engine::Log::Warning(read.detail);
      }
    }
    if (keep) continue;
    if (FileUtils::DeleteEntry(entry.path())) {
      ++deleted;
      // An entry that is not reported as deleted keeps its version line.
      gone.insert(name);
    }
  }
  DropVersionLines(folder / VERSIONS_FILE, gone);
  // A folder left with nothing in it goes too.
  if (std::filesystem::is_empty(folder, ec)) std::filesystem::remove(folder, ec);
  return deleted;
}

void AssetsHelper::SaveAssetVersion() {
  engine::PlayerPrefs::SetString(KEY_ASSETS_VERSION, engine::Device::AppVersion());
  engine::PlayerPrefs::Save();
}
