#pragma once
// Slider: a value between minValue and maxValue (whole numbers only, if asked) shown by a
// fill rectangle and a handle, and set by pressing or dragging along it. The fill spans from
// the start edge to the value (or, when the fill node has a filled Image, its fill amount
// follows the value); the handle sits at the value. onValueChanged gets each new value.
//
// Template settings: those of Selectable, plus "minValue", "maxValue", "value" (numbers),
// "wholeNumbers" (bool), "direction" ("LeftToRight" | "RightToLeft" | "BottomToTop" |
// "TopToBottom"), "fillRect" and "handleRect" (node paths).

#include "platform/core/Delegate.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Selectable.h"

namespace engine {

class Node;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
  MulticastDelegate<void(float)> onValueChanged;

  float minValue() const { return minValue_; }
  void SetMinValue(float v);
  float maxValue() const { return maxValue_; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool v);
  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection d);
  Node* fillRect() const { return fillRect_.get(); }
  void SetFillRect(Node* n);
  Node* handleRect() const { return handleRect_.get(); }
  void SetHandleRect(Node* n);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

  std::string TypeName() const override { return "Slider"; }

protected:
  void OnEnable() override;

private:
  void Set(float v, bool sendCallback);
  float ClampValue(float v) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  int axis() const { return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom; }

  float minValue_ = 0, maxValue_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<Node> fillRect_, handleRect_;
};

}  // namespace engine
