#pragma once
// Small helpers of the game screens: binding a button to one of a screen's handlers (taken
// off first, so a button bound again is still bound once), showing optional nodes and
// switching a screen's buttons together.

#include <initializer_list>

#include "platform/core/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"

inline void BindClick(const engine::Ref<engine::Button>& button, const engine::Delegate<void()>& handler, bool bind) {
  engine::Button* b = button.get();
  if (!b) return;
  b->onClick.Remove(handler);
  if (bind) b->onClick.Add(handler);
}

// Shows or hides a node when it is there and not already so.
inline void ShowNode(engine::Node* node, bool on) {
  if (node && node->activeSelf() != on) node->SetActive(on);
}

// Makes each present button interactive or not.
inline void SetButtonsInteractable(std::initializer_list<const engine::Ref<engine::Button>*> buttons, bool on) {
  for (const auto* button : buttons)
    if (engine::Button* b = button->get()) b->SetInteractable(on);
}
