#include "platform/widgets/Button.h"

#include "platform/widgets/WidgetEvents.h"
#include "platform/widgets/input/PointerEventData.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Press();
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // Nothing of this button is touched after the listeners: they may destroy it.
  InvokeListeners("Button.onClick", onClick);
}

}  // namespace engine
