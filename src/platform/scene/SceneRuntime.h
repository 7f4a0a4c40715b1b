#pragma once
// The per-frame work of the scene tree: component Start/Update/LateUpdate in creation
// order, and deletion of what was destroyed during the frame. Hooked into the frame loop
// the first time a node is made; reset with the host.

#include <cstddef>

namespace engine {

class Component;
class Node;

class SceneRuntime {
public:
  static void Register(Component* component);
  static void Unregister(Component* component);
  static void QueueDestroy(Node* node);
  static void QueueDestroy(Component* component);
  // A node is being deleted: it leaves the queue of nodes to destroy.
  static void Forget(Node* node);

  static void RunUpdate();
  static void RunLateUpdate();
  static void RunDestroy();  // the end-of-frame deletion
  static std::size_t ComponentCount();
  static void EnsureHooked();
  static void Reset();
};

}  // namespace engine
