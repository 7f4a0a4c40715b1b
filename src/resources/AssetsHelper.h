#pragma once
// Local-content expiry: downloaded bundles belong to the app version that fetched them. The
// running version name is stored under "KEY_ASSETS_VERSION"; when a different one is stored
// (the app was updated) the downloaded content is discarded at start-up before the resource
// manager runs. When nothing is stored (a fresh install, or a preferences file that was lost
// and set aside) only what does not check out is discarded: every downloaded bundle whose
// size and hash match its dependency manifest stays. Every deletion is logged.

#include <filesystem>
#include <set>
#include <string>

class AssetsHelper {
public:
  static constexpr const char* KEY_ASSETS_VERSION = "KEY_ASSETS_VERSION";
  // The download records kept beside the bundles.
  static constexpr const char* VERSIONS_FILE = "versions.txt";
  static constexpr const char* GROUP_FILE = "group.json";
  static constexpr const char* DOWNLOAD_FILE = "download.txt";

  static bool IsExpire();
  // Empties "AssetBundles" in the persistent data folder, if it exists, as above: all of it
  // after an app update, only what does not check out when no version is stored. A link in
  // its place is removed, never followed.
  static void ClearLocalAssets();
  static void SaveAssetVersion();

  // Keeps, in the downloaded set `folder` of `platform`, the bundles that match the
  // dependency manifest found there (the package's when the downloaded one cannot be read),
  // and the download records; deletes everything else. A bundle deleted loses its line in
  // "versions.txt", so that the next check fetches it again. The number of entries deleted.
  // Rewrites a "versions.txt" without the lines of the named bundles.
  static void DropVersionLines(const std::filesystem::path& file, const std::set<std::string>& bundles);
  static int ClearUncheckedAssets(const std::filesystem::path& folder, const std::string& platform,
                                  const std::filesystem::path& packageFolder);
};
