#pragma once
// Components give nodes their behaviour. The lifecycle follows the engine's rules:
//   Awake      once, when the component first exists on a node that is active in the hierarchy
//   OnEnable   each time it becomes enabled and active in the hierarchy
//   Start      once, before its first Update (in the next Update pass after it was enabled)
//   Update / LateUpdate   every frame while enabled and active in the hierarchy
//   OnDisable  each time it stops being enabled and active (also when destroyed)
//   OnDestroy  once, when it is deleted at the end of the frame (only if it was awoken)
// Each callback runs guarded: an exception is logged and the frame goes on.

#include <string>
#include <typeinfo>

#include "platform/core/Owner.h"

namespace engine {

class Node;
class RectTransform;

class Component : public Owner {
public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override;

  Node* node() const { return node_; }
  RectTransform* rectTransform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  template <class T>
  T* GetComponent() const;

  // The name the component is registered under for templates ("" when not registered).
  virtual std::string TypeName() const;

protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

private:
  friend class Node;
  friend class SceneRuntime;
  friend class SceneRuntimeAccess;
  friend class SceneRuntimeCalls;
  void EndLife() { EndOwnership(); }
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable was called and OnDisable not yet
  bool destroyed_ = false;
  std::size_t updateSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
