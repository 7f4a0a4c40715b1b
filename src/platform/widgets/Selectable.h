#pragma once
// Selectable: the base of the widgets a finger operates (Button, Toggle, Slider,
// InputField). It is interactable when its own flag is on and no canvas group above says
// otherwise, and tints its target graphic by its state: normal, highlighted (a finger over
// it), pressed (a finger down on it and over it) or disabled, fading over fadeDuration
// seconds of real time.
//
// Template settings shared by every selectable: "interactable" (bool),
// "transition" ("None" | "ColorTint"), "targetGraphic" (path of a node with a Graphic;
// the node's own Graphic when left out), "colors" ({"normalColor", "highlightedColor",
// "pressedColor", "disabledColor": colour; "colorMultiplier", "fadeDuration": number}).

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/input/EventHandlers.h"

namespace engine {

class Graphic;

enum class SelectableTransition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // The own flag and every canvas group above.
  bool IsInteractable() const;

  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* graphic);
  SelectableTransition transition() const { return transition_; }
  void SetTransition(SelectableTransition transition);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& colors);

  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Applies the state's tint to the target graphic.
  virtual void DoStateTransition(SelectionState state, bool instant);
  void EvaluateAndTransition(bool instant);

private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  bool targetSet_ = false;
  SelectableTransition transition_ = SelectableTransition::ColorTint;
  ColorBlock colors_;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  SelectionState shown_ = SelectionState::Normal;
  bool shownValid_ = false;
};

}  // namespace engine
