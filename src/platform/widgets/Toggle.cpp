/*
 * Keeps an on/off state, fades a graphic to match it, and cooperates with an optional group. Taps
 * and setters meet in Set, which asks the group's rule before changing anything. The toggle is
 * registered with its group only while enabled, so a disabled one neither blocks nor satisfies
 * that rule.
 */
#include "platform/widgets/Toggle.h"

#include "platform/widgets/Graphic.h"
#include "platform/widgets/ToggleGroup.h"
#include "platform/widgets/WidgetEvents.h"
#include "platform/widgets/input/PointerEventData.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = group;
  if (group && isActiveAndEnabled()) {
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  PlayEffect(true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::Set(bool value, bool sendCallback) {
  if (isOn_ == value) return;
  ToggleGroup* g = group_.get();
  bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  if (inGroup && !value && !g->allowSwitchOff()) {
    // Switching off is refused unless another registered toggle is on.
    bool otherOn = false;
    for (Toggle* t : g->ActiveToggles())
      if (t != this) otherOn = true;
    if (!otherOn) {
      PlayEffect(true);  // the tap changes nothing: the group keeps one toggle on
      return;
    }
  }
  // Listeners called through the group may destroy this toggle, so the reference is tested before
  // its members are used again.
  Ref<Toggle> self(this);
  // Must precede NotifyToggleOn: the others may switch off only because they find this one already
  // on.
  isOn_ = value;
  PlayEffect(toggleTransition_ == ToggleTransition::None);
  if (inGroup && value) g->NotifyToggleOn(this, sendCallback);
  if (sendCallback && self) InvokeListeners("Toggle.onValueChanged", onValueChanged, self->isOn_);
}

void Toggle::PlayEffect(bool instant) {
  if (Graphic* g = graphic_.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) {
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
  PlayEffect(true);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

}  // namespace engine
