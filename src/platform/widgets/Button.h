#pragma once
// Button: a selectable that calls its onClick listeners when tapped (a press and release
// over it with no drag in between) while it is interactable. Listeners may destroy the
// button itself.
//
// Template settings: those of Selectable.

#include "platform/core/Delegate.h"
#include "platform/widgets/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
  MulticastDelegate<void()> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  // Calls the listeners as a tap would (when active and interactable).
  void Press();

  std::string TypeName() const override { return "Button"; }
};

}  // namespace engine
