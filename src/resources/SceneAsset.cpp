/*
 * Loads scenes, either directly by name or by first fetching a bundle and registering the template
 * found in it. SceneAsset does this in one blocking call, while SceneAssetAsync starts the work in
 * Load() and moves it forward each time isDone() is polled. Both share loadState, the bundle
 * reference and RegisterFromBundle(), which must succeed before a bundled scene is requested from
 * the scene manager.
 */
#include "resources/SceneAsset.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "resources/AssetDecode.h"
#include "resources/Bundle.h"
#include "resources/BundleArchive.h"
#include "resources/Bundles.h"
#include "resources/TemplateAsset.h"

SceneAsset::SceneAsset(std::string path, engine::LoadSceneMode mode, std::string bundleName)
    : Asset(std::move(path), AssetType::Scene), loadSceneMode(mode), assetBundleName(std::move(bundleName)) {
  sceneName = AssetNameOf(name);
}

// The asset's own error hides the bundle's.
std::string SceneAsset::error() const {
  if (!error_.empty()) return error_;
  if (bundle) return bundle->error();
  return "";
}

bool SceneAsset::RegisterFromBundle() {
  auto archive = bundle ? bundle->archive() : nullptr;
  if (!archive) {
    // A bundle that failed already reports its own reason through error(), so the general text is
    // set only when there is none.
    if (error().empty()) SetError("assetBundle == null");
    return false;
  }
  std::string readError;
  auto text = archive->Read(name, &readError);
  if (!text) {
    SetError(readError);
    return false;
  }
  DecodedAsset decoded = DecodeAsset(name, AssetType::Scene, std::move(*text));
  asset = std::move(decoded.object);
  // The scene builder reads the template through the source hook while this unit is live.
  engine::Templates::RegisterSceneTemplate(sceneName, name);
  return true;
}

void SceneAsset::Load() {
  if (!assetBundleName.empty()) {
    loadState = LoadState::LoadAssetBundle;
    bundle = Bundles::Load(assetBundleName);
    if (!RegisterFromBundle()) {
      // A failed load also ends in Loaded, so it counts as finished; error() tells the difference.
      loadState = LoadState::Loaded;
      UpdateState();
      return;
    }
  }
  engine::SceneManager::LoadScene(sceneName, loadSceneMode);
  loadState = LoadState::Loaded;
  UpdateState();
}

void SceneAsset::Unload() {
  if (bundle) Bundles::Unload(bundle);
  bundle.reset();
  if (engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName); scene && scene->isLoaded())
    engine::SceneManager::UnloadScene(*scene);
  asset.reset();
  loadState = LoadState::Unload;
  UpdateState();
}

// Polling drives the load: LoadAssetBundle waits for the bundle, registers the template and
// requests the scene, then LoadAsset waits for that request. Without polls a bundled scene is
// never requested.
bool SceneAssetAsync::isDone() {
  if (!error().empty()) return true;
  switch (loadState) {
    case LoadState::Init: return false;
    case LoadState::LoadAssetBundle:
      if (!bundle) {
        SetError("assetBundle == null");
        return true;
      }
      if (!bundle->isDone()) return false;
      if (!RegisterFromBundle()) return true;
      _request = engine::SceneManager::LoadSceneAsync(sceneName, loadSceneMode);
      loadState = LoadState::LoadAsset;
      return false;
    case LoadState::LoadAsset:
      if (!_request || _request->isDone()) {
        loadState = LoadState::Loaded;
        return true;
      }
      return false;
    case LoadState::Loaded:
    case LoadState::Unload: return true;
  }
  return true;
}

float SceneAssetAsync::progress() {
  float bundleProgress = bundle ? bundle->progress() : 1.0f;
  float sceneProgress = _request ? _request->progress() : (loadState == LoadState::Loaded ? 1.0f : 0.0f);
  // The bundle weighs 30% and the scene 70%: a half-loaded bundle with no scene request gives 0.3
  // * 0.5 = 0.15. Without a bundle its share counts as complete, so progress starts at 0.3.
  return 0.3f * bundleProgress + 0.7f * sceneProgress;
}

void SceneAssetAsync::Load() {
  if (assetBundleName.empty()) {
    _request = engine::SceneManager::LoadSceneAsync(sceneName, loadSceneMode);
    loadState = LoadState::LoadAsset;
  } else {
    bundle = Bundles::LoadAsync(assetBundleName);
    loadState = LoadState::LoadAssetBundle;
  }
  UpdateState();
}

void SceneAssetAsync::Unload() {
  _request.reset();
  SceneAsset::Unload();
}
