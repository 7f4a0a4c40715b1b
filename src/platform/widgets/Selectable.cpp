/*
 * Turns pointer events and interactability into one visual state and fades the target graphic's
 * colour to match. The pointer handlers record pointerDown_ and pointerInside_,
 * currentSelectionState derives the state from them, and EvaluateAndTransition applies it if it
 * differs from the one last shown or an instant change is asked for.
 */
#include "platform/widgets/Selectable.h"

#include "platform/scene/Node.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/input/PointerEventData.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  // Forgets the press, so turning interaction back on under a held pointer does not show Pressed.
  if (!value) pointerDown_ = false;
  if (isActiveAndEnabled()) EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(node()); }

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  targetSet_ = true;
  if (isActiveAndEnabled()) EvaluateAndTransition(true);
}

void Selectable::SetTransition(SelectableTransition transition) {
  transition_ = transition;
  if (isActiveAndEnabled()) EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  if (isActiveAndEnabled()) EvaluateAndTransition(true);
}

SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // A press dragged off the graphic shows Normal, and Pressed again if the pointer comes back
  // before release.
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  if (!IsInteractable()) return;
  pointerDown_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  pointerDown_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  // Recorded even while not interactable, so the matching state shows as soon as interaction is
  // allowed again.
  pointerInside_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  EvaluateAndTransition(false);
}

void Selectable::Awake() {
  // targetSet_ preserves a null target set explicitly before Awake.
  if (!targetSet_ && !targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  shownValid_ = false;
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  pointerDown_ = pointerInside_ = false;
  // Bypasses the evaluation, which could yield Disabled, so the graphic is left with the normal
  // tint.
  DoStateTransition(SelectionState::Normal, true);
  shownValid_ = false;
}

// Canvas groups above may change at any time; the state follows them.
void Selectable::Update() { EvaluateAndTransition(false); }

void Selectable::EvaluateAndTransition(bool instant) {
  SelectionState state = currentSelectionState();
  // Without this test the check made on every Update would ask for a new fade each time; instant
  // gets through so that new colours apply even in an unchanged state.
  if (shownValid_ && state == shown_ && !instant) return;
  shown_ = state;
  shownValid_ = true;
  DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition_ != SelectableTransition::ColorTint) return;
  Graphic* g = targetGraphic_.get();
  if (!g) return;
  Color tint;
  switch (state) {
    case SelectionState::Normal: tint = colors_.normalColor; break;
    case SelectionState::Highlighted: tint = colors_.highlightedColor; break;
    case SelectionState::Pressed: tint = colors_.pressedColor; break;
    case SelectionState::Disabled: tint = colors_.disabledColor; break;
  }
  float m = colors_.colorMultiplier;
  // The multiplier scales alpha too, so 0.5 also halves the tint's opacity.
  tint = {tint.r * m, tint.g * m, tint.b * m, tint.a * m};
  g->CrossFadeColor(tint, instant ? 0 : colors_.fadeDuration, true);
}

}  // namespace engine
