#pragma once
// Helpers over the tree of screen objects.

#include <string_view>

#include "platform/scene/Node.h"

struct NodeExtension {
  // Depth-first below `node`: children in order; a child with the name is returned at once,
  // otherwise its own subtree is searched before the next child. Destroyed nodes are skipped.
  static engine::Node* FindChild(const engine::Node* node, std::string_view childName) {
    if (!node) return nullptr;
    for (std::size_t i = 0; i < node->childCount(); ++i) {
      engine::Node* child = node->GetChild(i);
      if (child->IsDestroyed()) continue;
      if (child->name() == childName) return child;
      if (engine::Node* found = FindChild(child, childName)) return found;
    }
    return nullptr;
  }

  template <class T>
  static T* FindChildComponent(const engine::Node* node, std::string_view childName) {
    engine::Node* child = FindChild(node, childName);
    return child ? child->GetComponent<T>() : nullptr;
  }

  // The component on `node`, else on the nearest ancestor that has one.
  template <class T>
  static T* FindParentComponent(const engine::Node* node) {
    return node ? node->GetComponentInParent<T>() : nullptr;
  }

  template <class T>
  static T* GetOrAddComponent(engine::Node* node) {
    if (!node) return nullptr;
    if (T* existing = node->GetComponent<T>()) return existing;
    return node->AddComponent<T>();
  }

  // Changes the node's own active flag only when it differs.
  static void SetSelfActive(engine::Node* node, bool active) {
    if (node && node->activeSelf() != active) node->SetActive(active);
  }

  static engine::RectTransform* rectTransform(const engine::Component* component) {
    return component ? component->rectTransform() : nullptr;
  }
};
