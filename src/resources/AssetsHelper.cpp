#include "resources/AssetsHelper.h"

#include "platform/device/Device.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "resources/FileUtils.h"
#include "resources/Utility.h"

bool AssetsHelper::IsExpire() {
  if (!engine::PlayerPrefs::HasKey(KEY_ASSETS_VERSION)) return true;
  return engine::PlayerPrefs::GetString(KEY_ASSETS_VERSION) != engine::Device::AppVersion();
}

void AssetsHelper::ClearLocalAssets() {
  auto folder = engine::Paths::PersistentDataPath() / Utility::AssetBundles;
  if (FileUtils::IsExist(folder)) FileUtils::DeleteFilesInPath(folder);
}

void AssetsHelper::SaveAssetVersion() {
  engine::PlayerPrefs::SetString(KEY_ASSETS_VERSION, engine::Device::AppVersion());
  engine::PlayerPrefs::Save();
}
