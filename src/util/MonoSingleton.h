#pragma once
// Singleton lifetimes of components on scene objects.
//
//   MonoSingleton<T>            made on the first GetSingleton()/GetInstance(): a new object
//                               named after T carrying the component, kept across scene
//                               loads; subclasses add their own work in OnSingletonCreated.
//   MonoSingletionBase<T>       Instance(): an existing T in the loaded scenes is taken if
//                               there is one, else a new object named after T is made (kept
//                               across loads); once the app has started to quit, Instance()
//                               returns nullptr instead of making one.
//   SceneObjectSingleton<T>     made on the first GetSingleton(): a new object named after T,
//                               kept across scene loads while the app runs.
//   SingleSceneMonoSingleton<T> placed in one scene: registers itself when it awakes; a
//                               second instance destroys its own object; cleared when the
//                               registered one is destroyed (its scene unloads); Instance()
//                               with none registered raises std::logic_error naming T.
//
// A host reset deletes every scene object, so each lifetime starts afresh in the next test.

#include <stdexcept>
#include <string>

#include "platform/core/FrameLoop.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "util/TypeName.h"

namespace util::detail {

template <class T>
T* FindInLoadedScenes() {
  auto search = [](engine::Scene* scene) -> T* {
    if (!scene) return nullptr;
    for (engine::Node* root : scene->GetRootGameObjects())
      if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
  };
  for (std::size_t i = 0; i < engine::SceneManager::sceneCount(); ++i)
    if (T* found = search(engine::SceneManager::GetSceneAt(i))) return found;
  return search(&engine::SceneManager::DontDestroyOnLoadScene());
}

// The registered instance of T, whichever lifetime T has.
template <class T>
engine::Ref<T>& InstanceRef() {
  static engine::Ref<T> instance;
  return instance;
}

template <class T>
T* MakeKeptObject() {
  engine::Node* node = engine::Node::Create(TypeName<T>());
  engine::Node::DontDestroyOnLoad(node);
  return node->AddComponent<T>();
}

}  // namespace util::detail

template <class T>
class MonoSingleton : public engine::Component {
public:
  static T& GetSingleton() {
    if (T* existing = Slot().get()) return *existing;
    T* made = util::detail::MakeKeptObject<T>();
    Slot() = engine::Ref<T>(made);
    static_cast<MonoSingleton&>(*made).OnSingletonCreated();
    return *made;
  }
  static T& GetInstance() { return GetSingleton(); }
  static bool HasInstance() { return static_cast<bool>(Slot()); }

protected:
  virtual void OnSingletonCreated() {}

private:
  static engine::Ref<T>& Slot() { return util::detail::InstanceRef<T>(); }
};

template <class T>
class MonoSingletionBase : public engine::Component {
public:
  static T* Instance() {
    if (T* existing = Slot().get()) return existing;
    if (engine::FrameLoop::IsQuitting()) return nullptr;
    T* found = util::detail::FindInLoadedScenes<T>();
    if (!found) found = util::detail::MakeKeptObject<T>();
    Slot() = engine::Ref<T>(found);
    return found;
  }
  static bool HasInstance() { return static_cast<bool>(Slot()); }

private:
  static engine::Ref<T>& Slot() { return util::detail::InstanceRef<T>(); }
};

template <class T>
class SceneObjectSingleton : public engine::Component {
public:
  static T& GetSingleton() {
    if (T* existing = Slot().get()) return *existing;
    T* made = util::detail::MakeKeptObject<T>();
    Slot() = engine::Ref<T>(made);
    return *made;
  }
  static bool HasInstance() { return static_cast<bool>(Slot()); }

private:
  static engine::Ref<T>& Slot() { return util::detail::InstanceRef<T>(); }
};

template <class T>
class SingleSceneMonoSingleton : public engine::Component {
public:
  static T& Instance() {
    if (T* registered = Slot().get()) return *registered;
    throw std::logic_error("SingleSceneMonoSingleton<" + util::TypeName<T>() + ">: no instance in the scene");
  }
  static bool HasInstance() { return static_cast<bool>(Slot()); }

protected:
  // Subclasses that override Awake call this first.
  void Awake() override {
    if (Slot() && Slot().get() != static_cast<T*>(this)) {
      engine::Node::Destroy(node());  // a second instance removes its own object
      return;
    }
    Slot() = engine::Ref<T>(static_cast<T*>(this));
  }

private:
  static engine::Ref<T>& Slot() { return util::detail::InstanceRef<T>(); }
};
