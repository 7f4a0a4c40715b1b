/*
 * Keeps the loaded scenes, their root nodes and the queue of scene loads. A load request only
 * queues an operation; RunSceneSwitch later advances it and hands it to SceneLoading::activate,
 * which unloads, builds and tells the listeners in a fixed order. The manager functions share one
 * ManagerState, in which the scene kept across loads sits apart from the loaded ones. Unloading
 * goes through SceneRuntime::RunDestroy, so the nodes are dealt with before sceneUnloaded is
 * raised.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRuntime.h"

namespace engine {

Scene::~Scene() {
  // Roots are deleted newest first, as their scene goes.
  while (!roots_.empty()) {
    // Taken off the list before it is deleted at the end of the pass, so the list no longer holds
    // a root that is going.
    auto last = std::move(roots_.back());
    roots_.pop_back();
  }
}

std::size_t Scene::rootCount() const {
  // A destroyed root stays in the list until RunDestroy, so it is skipped: three roots, one of
  // them destroyed, count as 2.
  std::size_t n = 0;
  for (auto& r : roots_) n += !r->IsDestroyed();
  return n;
}

std::vector<Node*> Scene::GetRootGameObjects() const {
  std::vector<Node*> out;
  for (auto& r : roots_)
    if (!r->IsDestroyed()) out.push_back(r.get());
  return out;
}

Node* Scene::FindRoot(const std::string& name) const {
  for (auto& r : roots_)
    if (!r->IsDestroyed() && r->name() == name) return r.get();
  return nullptr;
}

void Scene::AddRoot(std::unique_ptr<Node> node) {
  node->parent_ = nullptr;
  node->scene_ = this;
  roots_.push_back(std::move(node));
}

// Hands ownership to the caller, or gives nullptr when the node is not a root of this scene. The
// order of the other roots is kept.
std::unique_ptr<Node> Scene::RemoveRoot(Node* node) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == node; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  roots_.erase(it);
  owned->scene_ = nullptr;
  return owned;
}

namespace {

struct ManagerState {
  std::map<std::string, SceneManager::Builder> builders;
  std::vector<std::unique_ptr<Scene>> scenes;  // loaded scenes
  std::unique_ptr<Scene> kept;                 // DontDestroyOnLoad
  Scene* active = nullptr;
  int nextHandle = 1;
  std::vector<std::shared_ptr<AsyncOperation>> pending;
  MulticastDelegate<void(Scene&, LoadSceneMode)> loaded;
  MulticastDelegate<void(Scene&, Scene&)> activeChanged;
  MulticastDelegate<void(Scene&)> unloaded;
};

ManagerState& state() {
  static ManagerState s;
  return s;
}

}  // namespace

struct SceneLoading {
// Disables and destroys every node, deletes them, then tells the listeners. The scene
// object itself stays valid (unloaded) for the caller to delete.
static void unload(Scene& scene) {
  // The list is a copy, so roots may leave the scene while it is walked. RunDestroy then empties
  // both queues now instead of at the frame's destroy phase, including things doomed in other
  // scenes.
  for (Node* root : scene.GetRootGameObjects()) Node::Destroy(root);
  SceneRuntime::RunDestroy();
  scene.loaded_ = false;
  Guarded("sceneUnloaded", [&] { state().unloaded.Invoke(scene); });
}

static void activate(AsyncOperation& op, const std::string& name, LoadSceneMode mode) {
  auto& s = state();
  auto it = s.builders.find(name);
  if (it == s.builders.end()) return;
  Scene* old = s.active;
  std::vector<std::unique_ptr<Scene>> unloaded;  // deleted once the listeners have seen them
  if (mode == LoadSceneMode::Single) {
    // The scenes leave the state before any teardown code runs, so lookups no longer find them. No
    // scene is active meanwhile; GetActiveScene would make a new "Untitled" one.
    unloaded = std::move(s.scenes);
    s.scenes.clear();
    s.active = nullptr;
    for (auto& scene : unloaded) SceneLoading::unload(*scene);
  }
  // Registering the same name again assigns over the stored function; the copy keeps the running
  // one whole.
  SceneManager::Builder builder = it->second;  // a builder may register scenes
  Scene& scene = SceneManager::CreateScene(name);
  // New root nodes of the builder go into the new scene; an additive load gives the active
  // scene back afterwards.
  s.active = &scene;
  Guarded("scene builder " + name, [&] { builder(scene); });
  if (mode == LoadSceneMode::Additive && old) s.active = old;
  if (mode == LoadSceneMode::Single) {
    Time::MarkLevelLoaded();
    // With no old scene, the new one is passed as both arguments.
    Scene& from = old ? *old : scene;
    Guarded("activeSceneChanged", [&] { s.activeChanged.Invoke(from, scene); });
  }
  Guarded("sceneLoaded", [&] { s.loaded.Invoke(scene, mode); });
  // Set between the two events, so sceneLoaded listeners still see isDone() false and completed
  // listeners see it true.
  op.progress_ = 1;
  op.done_ = true;
  Guarded("scene load completed", [&] { op.completed.Invoke(op); });
}
};

void SceneManager::RegisterScene(const std::string& name, Builder builder) { state().builders[name] = std::move(builder); }

bool SceneManager::HasScene(const std::string& name) { return state().builders.count(name) > 0; }

Scene& SceneManager::GetActiveScene() {
  auto& s = state();
  if (!s.active) s.active = &CreateScene("Untitled");
  return *s.active;
}

bool SceneManager::SetActiveScene(Scene& scene) {
  auto& s = state();
  if (&scene == s.kept.get() || !scene.loaded_) return false;
  if (s.active == &scene) return true;
  Scene* old = s.active;
  s.active = &scene;
  if (old) Guarded("activeSceneChanged", [&] { s.activeChanged.Invoke(*old, scene); });
  return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (auto& scene : state().scenes)
    if (scene->name() == name) return scene.get();
  return nullptr;
}

std::size_t SceneManager::sceneCount() { return state().scenes.size(); }

Scene* SceneManager::GetSceneAt(std::size_t index) {
  auto& scenes = state().scenes;
  return index < scenes.size() ? scenes[index].get() : nullptr;
}

Scene& SceneManager::CreateScene(const std::string& name) {
  auto& s = state();
  // Names may repeat; GetSceneByName then gives the oldest. Scenes are held by pointer, so the
  // returned reference stays valid as the list grows.
  s.scenes.push_back(std::unique_ptr<Scene>(new Scene(name, s.nextHandle++)));
  return *s.scenes.back();
}

Scene& SceneManager::DontDestroyOnLoadScene() {
  auto& s = state();
  if (!s.kept) s.kept.reset(new Scene("DontDestroyOnLoad", s.nextHandle++));
  return *s.kept;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto op = LoadSceneAsync(name, mode);
  if (op) op->progress_ = 0.9f;  // nothing to wait for: switches at this frame's scene-switch phase
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return nullptr;
  }
  // A load may come before any node exists, and without the hooked phase the operation would not
  // advance.
  SceneRuntime::EnsureHooked();
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  op->mode_ = mode;
  state().pending.push_back(op);
  return op;
}

void SceneManager::UnloadScene(Scene& scene) {
  auto& s = state();
  auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](const auto& p) { return p.get() == &scene; });
  if (it == s.scenes.end()) return;
  std::unique_ptr<Scene> owned = std::move(*it);
  s.scenes.erase(it);
  // The first remaining scene takes over without activeSceneChanged being raised.
  if (s.active == owned.get()) s.active = s.scenes.empty() ? nullptr : s.scenes.front().get();
  SceneLoading::unload(*owned);
}

MulticastDelegate<void(Scene&, LoadSceneMode)>& SceneManager::sceneLoaded() { return state().loaded; }
MulticastDelegate<void(Scene&, Scene&)>& SceneManager::activeSceneChanged() { return state().activeChanged; }
MulticastDelegate<void(Scene&)>& SceneManager::sceneUnloaded() { return state().unloaded; }

void SceneManager::RunSceneSwitch() {
  auto& s = state();
  // Loading advances a step a frame up to 0.9; activation waits for permission. Only the
  // oldest pending operation may activate in one frame.
  auto pending = s.pending;
  bool activated = false;
  for (auto& op : pending) {
    // An asynchronous load goes 0.3, 0.6, 0.9 over three passes and activates on the fourth at the
    // earliest; LoadScene starts at 0.9 and can activate on the first.
    if (op->progress_ < 0.9f) {
      op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
      continue;
    }
    if (!activated && op->allowActivation_ && op == s.pending.front()) {
      activated = true;
      // Removed before activating, so loads queued by builders or listeners join a list without
      // it. The copy above keeps the operation alive.
      std::erase(s.pending, op);
      SceneLoading::activate(*op, op->scene_, op->mode_);
    }
  }
}

// Deletes the scenes without raising sceneUnloaded, and drops queued operations uncompleted.
// Handles go on counting from where they were.
void SceneManager::Reset() {
  auto& s = state();
  s.pending.clear();
  s.active = nullptr;
  auto scenes = std::move(s.scenes);
  s.scenes.clear();
  scenes.clear();
  s.kept.reset();
  s.builders.clear();
  s.loaded.Clear();
  s.activeChanged.Clear();
  s.unloaded.Clear();
}

}  // namespace engine
