#pragma once
// Scenes from bundles. The scene template is read from its bundle, registered with the scene
// manager under the scene's name and loaded in the chosen mode; a scene whose path no bundle
// holds is loaded by name. Unloading releases the bundle and unloads the scene if loaded.

#include <memory>
#include <string>

#include "platform/scene/SceneManager.h"
#include "resources/Asset.h"

class Bundle;

class SceneAsset : public Asset {
public:
  SceneAsset(std::string path, engine::LoadSceneMode mode, std::string bundleName);

  engine::LoadSceneMode loadSceneMode = engine::LoadSceneMode::Single;
  std::string sceneName;
  std::string assetBundleName;
  std::shared_ptr<Bundle> bundle;

  std::string error() const override;
  void Load() override;
  void Unload() override;

protected:
  // Registers the scene template read from the bundle; false (with the error set) when
  // the bundle does not hold it.
  bool RegisterFromBundle();
};

class SceneAssetAsync : public SceneAsset {
public:
  using SceneAsset::SceneAsset;

  bool isDone() override;
  float progress() override;
  void Load() override;
  void Unload() override;

private:
  std::shared_ptr<engine::AsyncOperation> _request;
};
