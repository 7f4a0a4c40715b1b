#pragma once
// Settings and paths of the bundle loader: the platform name, the package folder shipped
// with the app, the downloaded-content folder, and the content server's URLs. Paths use "/"
// separators; folders end with "/".

#include <functional>
#include <string>

#include "resources/AssetType.h"
#include "resources/ResObject.h"

class Utility {
public:
  static constexpr const char* GroupFileName = "group.json";
  static constexpr const char* VersionFileName = "versions.txt";
  static constexpr const char* UpdateFileName = "updates.txt";
  static constexpr const char* AssetBundles = "AssetBundles";
  static constexpr const char* AssetsManifestAsset = "Assets/Resource/Manifest.asset";

  static inline bool EnableDebugData2Group = false;
  // Load from bundles; when false, assets come from loadDelegate.
  static inline bool assetBundleMode = true;
  // The app package's content folder (set by Assets::Initialize).
  static inline std::string dataPath;
  // The content server's base URL; empty until the manifest gives one.
  static inline std::string downloadURL;
  // Direct loading outside bundle mode, and platform naming; unset in the game.
  static inline std::function<ResObject(const std::string& path, AssetType type)> loadDelegate;
  static inline std::function<std::string()> getPlatformDelegate;

  // The platform name: getPlatformDelegate's answer when set, else the device's.
  static std::string GetPlatform();
  // dataPath + "AssetBundles/" + platform + "/".
  static std::string PackageFolder();
  // The persistent data folder + "/AssetBundles/" + platform + "/".
  static std::string updatePath();
  static std::string GetRelativePath4Update(const std::string& file);
  // base (special when not empty, else downloadURL), platform, app identifier, "v" + app
  // version name and file, joined with "/" where a part does not already end in one.
  static std::string GetDownloadURL(const std::string& file, const std::string& special = "");
  static std::string GetWebUrlFromDataPath(const std::string& file);

  // Joins two path parts with "/" unless the first is empty or already ends in one.
  static std::string Join(const std::string& a, const std::string& b);
  // Whether a path is an URL the loader fetches with HTTP.
  static bool IsWebPath(const std::string& path);
  // A bundle name that stays inside its folder: not empty, no separator, no "..".
  static bool IsSafeName(const std::string& name);

  // Back to the starting values (also on every host reset).
  static void Reset();
};
