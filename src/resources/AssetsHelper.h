#pragma once
// Local-content expiry: downloaded bundles belong to the app version that fetched them. The
// running version name is stored under "KEY_ASSETS_VERSION"; when it differs (or nothing is
// stored) the downloaded content is discarded at start-up before the resource manager runs.

class AssetsHelper {
public:
  static constexpr const char* KEY_ASSETS_VERSION = "KEY_ASSETS_VERSION";

  static bool IsExpire();
  // Empties "AssetBundles" in the persistent data folder, if it exists.
  static void ClearLocalAssets();
  static void SaveAssetVersion();
};
