/*
 * Holds a number within a range, shows it by moving the anchors of a fill and a handle, and sets
 * it from pointer presses and drags. A pointer position passes through UpdateDrag, becomes a 0 to
 * 1 fraction, then reaches Set, which clamps it, ignores it if nothing changed, redraws and only
 * then notifies listeners. OnEnable writes the value directly instead, so enabling notifies
 * nobody.
 */
#include "platform/widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/WidgetEvents.h"
#include "platform/widgets/input/PointerEventData.h"

namespace engine {
namespace {

float get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void put(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

}  // namespace

// The redraw is needed even when Set returns early: with value 5 in 0 to 10, raising the minimum
// to 4 keeps the value but moves its fraction from 0.5 to 1/6.
void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(Node* n) {
  fillRect_ = n;
  UpdateVisuals();
}

void Slider::SetHandleRect(Node* n) {
  handleRect_ = n;
  UpdateVisuals();
}

float Slider::ClampValue(float v) const {
  // The bounds may be given in either order; std::clamp needs the lower one first.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero. Swapped bounds still work: from 10 to 0, value 3 gives -7 /
  // -10 = 0.7.
  if (minValue_ == maxValue_) return 0;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::Set(float v, bool sendCallback) {
  float next = ClampValue(v);
  // Compared after clamping and rounding, so with whole numbers a drag from 2.1 to 2.4 stays at 2
  // and sends nothing.
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (sendCallback) InvokeListeners("Slider.onValueChanged", onValueChanged, value_);
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int ax = axis();
  if (Node* fill = fillRect_.get()) {
    Image* image = fill->GetComponent<Image>();
    if (image && image->type() == ImageType::Filled) {
      image->SetFillAmount(n);
    } else {
      Vector2 amin{0, 0}, amax{1, 1};
      // With n = 0.25 the fill covers 0 to 0.25 of the axis, or 0.75 to 1 when reversed.
      if (reversed()) put(amin, ax, 1 - n);
      else put(amax, ax, n);
      fill->rect().SetAnchors(amin, amax);
    }
  }
  if (Node* handle = handleRect_.get()) {
    Vector2 amin{0, 0}, amax{1, 1};
    float at = reversed() ? 1 - n : n;
    put(amin, ax, at);
    put(amax, ax, at);
    handle->rect().SetAnchors(amin, amax);
  }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  // The parent of the handle, or else of the fill, is the track, because their anchors are
  // fractions of that parent's rectangle.
  Node* track = handleRect_ ? handleRect_->parent() : (fillRect_ ? fillRect_->parent() : node());
  if (!track) return;
  Vector2 local = track->rect().InverseTransformPoint(eventData.position);
  Rect r = track->rect().rect();
  int ax = axis();
  float size = ax == 0 ? r.width : r.height;
  if (size <= 0) return;
  // Subtracting the rectangle's own start makes the fraction independent of where its origin lies:
  // x = -100, width 200 and local 50 give 0.75, or 0.25 once reversed.
  float n = std::clamp((get(local, ax) - (ax == 0 ? r.x : r.y)) / size, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsInteractable()) return;
  Selectable::OnPointerDown(eventData);
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsInteractable()) return;
  UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  value_ = ClampValue(value_);
  UpdateVisuals();
}

}  // namespace engine
