/*
 * Sets the frame-rate target on waking, then runs a sequence that initializes the scene manager
 * and loads the loading scene.
 */
#include "launch/FirstScene.h"

#include "launch/scenes/SceneMgr.h"
#include "platform/device/Device.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

void FirstScene::Awake() { engine::Device::SetTargetFrameRate(FRAME_RATE); }

void FirstScene::Start() { engine::Sequences::Start(Handle(), LoadLauncher()); }

engine::Sequence FirstScene::LoadLauncher() {
  if (SceneMgr* scenes = SceneMgr::Instance()) scenes->Initialize();
  std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(SceneMgr::LOADING_SCENE);
  // Activation is held back here, so the loaded scene cannot take over before the sequence allows
  // it below.
  load->SetAllowSceneActivation(false);
  if (load->progress() < 0.9f) co_await engine::NextFrame();
  load->SetAllowSceneActivation(true);
}

void RegisterFirstScene() { engine::ComponentRegistry::Register<FirstScene>("FirstScene"); }
