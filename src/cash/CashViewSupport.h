#pragma once
// Small helpers the red packet screens share: button wiring, showing nodes, the replies of
// the service as they arrive on the message bus, and the account.

#include <any>
#include <memory>

#include "platform/core/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "ui/ContextManager.h"
#include "ui/UIType.h"

namespace cashview {

// Adds or removes the click handler; nothing without a button.
inline void Wire(const engine::Ref<engine::Button>& button, const engine::Delegate<void()>& handler, bool on) {
  engine::Button* b = button.get();
  if (!b) return;
  if (on) {
    if (!b->onClick.Contains(handler)) b->onClick.Add(handler);
  } else {
    b->onClick.Remove(handler);
  }
}

template <class T>
void Show(const engine::Ref<T>& ref, bool on) {
  if (T* t = ref.get()) t->node()->SetActive(on);
}
inline void Show(const engine::Ref<engine::Node>& ref, bool on) {
  if (engine::Node* n = ref.get()) n->SetActive(on);
}

inline void Interactable(const engine::Ref<engine::Button>& button, bool on) {
  if (engine::Button* b = button.get()) b->SetInteractable(on);
}

// Closes the screen of that descriptor without resuming the one beneath: the next red packet
// screen follows at once.
inline void CloseWithoutResume(const UIType& type) { ContextManager::Instance().Pop(type, false); }

// The reply a service message carries: the record itself or a pointer to it; nullptr for a
// failure (no payload) or a payload of another type.
template <class T>
const T* Payload(const std::any& payload) {
  if (const T* value = std::any_cast<T>(&payload)) return value;
  if (const auto* shared = std::any_cast<std::shared_ptr<T>>(&payload)) return shared->get();
  if (const auto* shared = std::any_cast<std::shared_ptr<const T>>(&payload)) return shared->get();
  if (const auto* raw = std::any_cast<const T*>(&payload)) return *raw;
  if (const auto* raw = std::any_cast<T*>(&payload)) return *raw;
  return nullptr;
}

}  // namespace cashview
