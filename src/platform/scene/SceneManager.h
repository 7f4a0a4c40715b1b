#pragma once
// Scene loading. Scenes are made by registered builders (a scene template fills the new
// scene). LoadScene replaces the loaded scenes at the scene-switch phase of the current
// frame; LoadSceneAsync loads over a few frames, holds at progress 0.9 while activation is
// not allowed, and activates at the scene-switch phase once it is.
//
// Activating a scene in Single mode runs, in this order: every loaded scene but the one
// kept across loads is unloaded (its nodes are disabled and destroyed, then sceneUnloaded);
// the new scene is built (its components awake and are enabled); activeSceneChanged(old,
// new); sceneLoaded(new, mode); then the operation completes. Additive mode skips the
// unloading and the change of active scene.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Delegate.h"

namespace engine {

class Scene;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
  friend struct SceneLoading;
public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  MulticastDelegate<void(AsyncOperation&)> completed;

private:
  friend class SceneManager;
  std::string scene_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  float progress_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
};

class SceneManager {
public:
  using Builder = std::function<void(Scene&)>;

  static void RegisterScene(const std::string& name, Builder builder);
  static bool HasScene(const std::string& name);

  static Scene& GetActiveScene();
  static bool SetActiveScene(Scene& scene);
  static Scene* GetSceneByName(const std::string& name);
  static std::size_t sceneCount();  // loaded scenes, not counting the one kept across loads
  static Scene* GetSceneAt(std::size_t index);
  static Scene& CreateScene(const std::string& name);
  static Scene& DontDestroyOnLoadScene();

  // Unknown names are logged and load nothing.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static void UnloadScene(Scene& scene);

  static MulticastDelegate<void(Scene&, LoadSceneMode)>& sceneLoaded();
  static MulticastDelegate<void(Scene&, Scene&)>& activeSceneChanged();
  static MulticastDelegate<void(Scene&)>& sceneUnloaded();

  static void RunSceneSwitch();  // frame phase
  static void Reset();
};

}  // namespace engine
