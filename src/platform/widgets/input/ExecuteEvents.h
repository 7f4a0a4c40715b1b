#pragma once
// Sending an event to the components of a node that handle it, and finding the nearest
// node up a hierarchy that does. Handlers run guarded; the handlers of a node are gathered
// before the first one runs and each is skipped if an earlier one destroyed or disabled it.

#include <vector>

#include "platform/core/Guard.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/ComponentCast.h"

namespace engine::ExecuteEvents {

template <class H>
H* LiveHandler(Component* c) {
  if (!c || !c->isActiveAndEnabled()) return nullptr;
  return ComponentCast<H>(c);
}

// Whether an active node has an enabled component that handles H.
template <class H>
bool CanHandle(const Node* node) {
  if (!node || node->IsDestroyed() || !node->activeInHierarchy()) return false;
  for (const auto& c : node->components())
    if (LiveHandler<H>(c.get())) return true;
  return false;
}

// The first node from `start` upwards that handles H.
template <class H>
Node* GetEventHandler(Node* start) {
  for (Node* n = start; n; n = n->parent())
    if (CanHandle<H>(n)) return n;
  return nullptr;
}

// Calls `method` on every handler of H on the node; true when there was one.
template <class H, class Data>
bool Execute(Node* target, Data& data, void (H::*method)(Data&)) {
  if (!CanHandle<H>(target)) return false;
  std::vector<Ref<Component>> handlers;
  for (const auto& c : target->components())
    if (LiveHandler<H>(c.get())) handlers.push_back(c.get());
  for (const auto& ref : handlers) {
    H* h = LiveHandler<H>(ref.get());
    if (!h) continue;
    Guarded("event handler", [&] { (h->*method)(data); });
  }
  return true;
}

// Sends the event to the nearest node from `start` upwards that handles it; returns that
// node (null when none).
template <class H, class Data>
Node* ExecuteHierarchy(Node* start, Data& data, void (H::*method)(Data&)) {
  Node* target = GetEventHandler<H>(start);
  if (!target) return nullptr;
  Ref<Node> keep(target);
  Execute<H>(target, data, method);
  return keep.get() ? target : nullptr;
}

}  // namespace engine::ExecuteEvents
