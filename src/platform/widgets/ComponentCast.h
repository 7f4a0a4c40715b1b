#pragma once
// Casting a component to a widget type or a handler interface, with the answer remembered
// for each dynamic type. A failing dynamic_cast walks the whole class hierarchy (comparing
// type names on the way); the walks that run every frame over every component (canvas
// groups above each selectable, handlers up a hierarchy, the drawing order) cannot afford
// that. Main thread only, like the scene.

#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"

namespace engine {

template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  static auto* known = new std::vector<std::pair<const std::type_info*, bool>>();
  const std::type_info* type = &typeid(*c);
  bool is = false, found = false;
  for (const auto& [t, answer] : *known) {
    if (t == type) {
      is = answer;
      found = true;
      break;
    }
  }
  if (!found) {
    is = dynamic_cast<T*>(c) != nullptr;
    known->push_back({type, is});
  }
  if (!is) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
  else return dynamic_cast<T*>(c);
}

template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

// The first enabled T on the node, or null.
template <class T, class N>
T* LiveComponent(const N* node) {
  for (const auto& c : node->components())
    if (T* t = ComponentCast<T>(c.get()); t && c->isActiveAndEnabled()) return t;
  return nullptr;
}

}  // namespace engine
