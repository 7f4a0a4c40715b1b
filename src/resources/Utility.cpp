/*
 * Builds the folders and URLs that bundle files are read from, out of static settings that other
 * code fills in. The platform name is one segment of the package folder, the update folder and the
 * download URL, so a changed getPlatformDelegate moves all three. Nothing is cached: each call
 * uses the settings as they stand.
 */
#include "resources/Utility.h"

#include "platform/core/Host.h"
#include "platform/device/Device.h"
#include "platform/io/Paths.h"

namespace {

// Constructing this static object registers the reset at program start, with no call needed from
// elsewhere.
struct ResetHook {
  ResetHook() {
    engine::OnHostReset([] { Utility::Reset(); });
  }
} resetHook;

}  // namespace

std::string Utility::GetPlatform() {
  if (getPlatformDelegate) return getPlatformDelegate();
  return engine::Device::PlatformName();
}

std::string Utility::Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

// A dataPath of "/app" on platform P gives "/app/AssetBundles/P/"; an empty dataPath gives the
// relative "AssetBundles/P/".
std::string Utility::PackageFolder() { return Join(Join(dataPath, AssetBundles), GetPlatform()) + "/"; }

std::string Utility::updatePath() {
  std::string root = engine::Paths::PersistentDataPath().generic_string();
  return Join(Join(root, AssetBundles), GetPlatform()) + "/";
}

// Plain concatenation works because updatePath() ends with "/".
std::string Utility::GetRelativePath4Update(const std::string& file) { return updatePath() + file; }

std::string Utility::GetDownloadURL(const std::string& file, const std::string& special) {
  std::string base = special.empty() ? downloadURL : special;
  std::string url = Join(base, GetPlatform());
  url = Join(url, engine::Device::PackageId());
  url = Join(url, "v" + engine::Device::AppVersion());
  return Join(url, file);
}

std::string Utility::GetWebUrlFromDataPath(const std::string& file) { return PackageFolder() + file; }

bool Utility::IsWebPath(const std::string& path) {
  // rfind with position 0 matches only at the start, so a scheme later in the path does not count.
  for (const char* scheme : {"http://", "https://", "file://", "ftp://", "jar:file://"})
    if (path.rfind(scheme, 0) == 0) return true;
  return false;
}

bool Utility::IsSafeName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
  // Rejects ".." anywhere, so "a..b" fails too.
  if (name.find("..") != std::string::npos) return false;
  if (name.find('\0') != std::string::npos) return false;
  return true;
}

void Utility::Reset() {
  EnableDebugData2Group = false;
  assetBundleMode = true;
  dataPath.clear();
  downloadURL.clear();
  loadDelegate = nullptr;
  getPlatformDelegate = nullptr;
}
