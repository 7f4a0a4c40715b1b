/*
 * Moves a content node inside a view by writing its anchored position, and reports changes to
 * listeners. The drag handlers place the content relative to where the drag began, while
 * LateUpdate does the spring-back, the glide and the change event. Both rest on the cached boxes
 * viewBounds_ and contentBounds_, kept in the view's local space, so UpdateBounds has to run
 * before CalculateOffset. Velocity is measured during a drag and spent after it.
 */
#include "platform/widgets/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/widgets/WidgetEvents.h"
#include "platform/widgets/input/PointerEventData.h"

namespace engine {
namespace {

float& at(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float at(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far an over-stretch of `overStretching` shows, with the rubber band's resistance.
float rubberDelta(float overStretching, float viewSize) {
  // The result follows a curve that flattens out and stays below viewSize: a pull of 100 in a view
  // of 200 shows about 43.
  if (viewSize <= 0) return 0;
  float sign = overStretching < 0 ? -1.0f : 1.0f;
  return (1 - (1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * sign;
}

}  // namespace

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x with a polynomial; for smoothTime 0.1 and a 0.016 s step, x is 0.32 and both
  // give about 0.726.
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  if ((originalTarget - current > 0) == (output > originalTarget)) {  // overshot: stop at the target
    output = originalTarget;
    currentVelocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0;
  }
  return output;
}

Node* ScrollRect::viewRect() const {
  Node* v = viewport_.get();
  return v ? v : node();
}

bool ScrollRect::LocalCursor(Vector2 screen, Vector2& local) const {
  Node* view = viewRect();
  if (!view) return false;
  local = view->rect().InverseTransformPoint(screen);
  return true;
}

ScrollRect::Box ScrollRect::ComputeContentBounds() const {
  Node* c = content_.get();
  Node* view = viewRect();
  if (!c || !view) return {};
  Vector2 corners[4];
  c->rect().GetWorldCorners(corners);
  Affine2D toView = view->rect().worldToLocal();
  Box box{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
          {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}};
  for (Vector2 w : corners) {
    Vector2 p = toView.Apply(w);
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
  }
  return box;
}

void ScrollRect::UpdateBounds() {
  Node* view = viewRect();
  if (!view) return;
  Rect vr = view->rect().rect();
  viewBounds_ = {{vr.xMin(), vr.yMin()}, {vr.xMax(), vr.yMax()}};
  if (!content_) {
    contentBounds_ = {};
    return;
  }
  contentBounds_ = ComputeContentBounds();
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Vector2 size = contentBounds_.size();
  Vector2 center = (contentBounds_.min + contentBounds_.max) * 0.5f;
  Vector2 pivot = content_->rect().pivot();
  Vector2 excess = viewBounds_.size() - size;
  for (int axis = 0; axis < 2; ++axis) {
    if (at(excess, axis) > 0) {
      // Shifts the centre so the box grows to view size according to the pivot: in a view 0..200,
      // content at 100..200 with pivot 1 has centre 150 and excess 100, so the centre goes to 100
      // and the box becomes 0..200, which needs no correction.
      at(center, axis) -= at(excess, axis) * (at(pivot, axis) - 0.5f);
      at(size, axis) = at(viewBounds_.size(), axis);
    }
  }
  contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the shift that would close a gap between a content edge and the view edge after moving
// by delta, or zero if there is none. UpdateBounds makes the content at least view-sized, so an
// axis has a gap on one side at most. With the view at 0..200 and content at 30..430, x gets -30.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  if (movementType_ == MovementType::Unrestricted) return offset;
  Vector2 min = contentBounds_.min, max = contentBounds_.max;
  if (horizontal_) {
    min.x += delta.x;
    max.x += delta.x;
    float maxOffset = viewBounds_.max.x - max.x;
    float minOffset = viewBounds_.min.x - min.x;
    if (minOffset < -0.001f) offset.x = minOffset;
    else if (maxOffset > 0.001f) offset.x = maxOffset;
  }
  if (vertical_) {
    min.y += delta.y;
    max.y += delta.y;
    float maxOffset = viewBounds_.max.y - max.y;
    float minOffset = viewBounds_.min.y - min.y;
    if (maxOffset > 0.001f) offset.y = maxOffset;
    else if (minOffset < -0.001f) offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  Node* c = content_.get();
  if (!c) return;
  Vector2 now = c->rect().anchoredPosition();
  if (!horizontal_) position.x = now.x;
  if (!vertical_) position.y = now.y;
  if (!(position == now)) {
    c->rect().SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  // Pressing on gliding content stops it, even if no drag follows.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
  UpdateBounds();
  // Measuring from the press position counts the travel made before the drag began, so the content
  // catches up with the pointer.
  if (!LocalCursor(eventData.pressPosition, pointerStartLocalCursor_)) return;
  contentStartPosition_ = content_->rect().anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
  Vector2 cursor;
  if (!LocalCursor(eventData.position, cursor)) return;
  UpdateBounds();
  // Each position is worked out from the drag's start rather than from the last event, so edge
  // corrections do not build up.
  Vector2 position = contentStartPosition_ + (cursor - pointerStartLocalCursor_);
  Vector2 offset = CalculateOffset(position - content_->rect().anchoredPosition());
  position += offset;
  if (movementType_ == MovementType::Elastic) {
    // The position now sits on the edge, so subtracting the damped offset lets it back past that
    // edge: an offset of -100 in a view of 200 leaves it about 43 beyond.
    if (offset.x != 0) position.x -= rubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0) position.y -= rubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  Node* c = content_.get();
  if (!c) return;
  UpdateBounds();
  float dt = static_cast<float>(Time::unscaledDeltaTime());
  Vector2 offset = CalculateOffset({});
  if (dt > 0 && !dragging_ && (!(offset == Vector2{}) || !(velocity_ == Vector2{}))) {
    Vector2 position = c->rect().anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType_ == MovementType::Elastic && at(offset, axis) != 0) {
        float speed = at(velocity_, axis);
        float now = at(c->rect().anchoredPosition(), axis);
        at(position, axis) = SmoothDamp(now, now + at(offset, axis), speed, elasticity_,
                                        std::numeric_limits<float>::infinity(), dt);
        if (std::abs(speed) < 1) speed = 0;
        at(velocity_, axis) = speed;
      } else if (inertia_) {
        // Raising the rate to the power dt makes the decay independent of frame rate: at 0.135, a
        // speed of 1000 falls to 135 after one second.
        at(velocity_, axis) *= std::pow(decelerationRate_, dt);
        if (std::abs(at(velocity_, axis)) < 1) at(velocity_, axis) = 0;
        at(position, axis) += at(velocity_, axis) * dt;
      } else {
        at(velocity_, axis) = 0;
      }
    }
    if (movementType_ == MovementType::Clamped) {
      offset = CalculateOffset(position - c->rect().anchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia_ && dt > 0) {
    // prevPosition_ must still hold the last recorded position here, so it is updated only further
    // down. The blend smooths jitter: at 0.016 s the new sample weighs 0.16.
    Vector2 fresh = (c->rect().anchoredPosition() - prevPosition_) / dt;
    float t = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (fresh - velocity_) * t;
  }
  Vector2 position = c->rect().anchoredPosition();
  if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) || !(position == prevPosition_)) {
    // The first pass after enabling only records a baseline and raises no event. The baseline is
    // stored before listeners run, so a move made by a listener counts as a change on the next
    // pass.
    bool first = !hasPrev_;
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = position;
    hasPrev_ = true;
    if (!first) InvokeListeners("ScrollRect.onValueChanged", onValueChanged, normalizedPosition());
  }
}

// Refreshes the cached boxes even though it is const, so the value reflects moves made since the
// last frame. With the view at 0..200 and content at -100..300 the result is 100 / 200 = 0.5.
float ScrollRect::horizontalNormalizedPosition() const {
  auto* self = const_cast<ScrollRect*>(this);
  self->UpdateBounds();
  if (contentBounds_.size().x <= viewBounds_.size().x || std::abs(contentBounds_.size().x - viewBounds_.size().x) < 0.001f)
    return viewBounds_.min.x > contentBounds_.min.x ? 1.0f : 0.0f;
  return (viewBounds_.min.x - contentBounds_.min.x) / (contentBounds_.size().x - viewBounds_.size().x);
}

float ScrollRect::verticalNormalizedPosition() const {
  auto* self = const_cast<ScrollRect*>(this);
  self->UpdateBounds();
  if (contentBounds_.size().y <= viewBounds_.size().y || std::abs(contentBounds_.size().y - viewBounds_.size().y) < 0.001f)
    return viewBounds_.min.y > contentBounds_.min.y ? 1.0f : 0.0f;
  return (viewBounds_.min.y - contentBounds_.min.y) / (contentBounds_.size().y - viewBounds_.size().y);
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalizedPositionOnAxis(p.x, 0);
  SetNormalizedPositionOnAxis(p.y, 1);
}

// Works on a locked axis too, and does not clamp value. With the view at 0..200 and content 400
// long, 0.25 hides 50 before the view, so the content's lower end goes to -50.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
  Node* c = content_.get();
  if (!c) return;
  UpdateBounds();
  float hidden = at(contentBounds_.size(), axis) - at(viewBounds_.size(), axis);
  float contentMin = at(viewBounds_.min, axis) - value * hidden;
  Vector2 position = c->rect().anchoredPosition();
  float next = at(position, axis) + contentMin - at(contentBounds_.min, axis);
  if (std::abs(at(position, axis) - next) > 0.01f) {
    at(position, axis) = next;
    c->rect().SetAnchoredPosition(position);
    // Otherwise a leftover glide would carry the content off the position just set.
    at(velocity_, axis) = 0;
    UpdateBounds();
  }
}

void ScrollRect::Start() {
  if (initialNormalized_) SetNormalizedPosition(*initialNormalized_);
}

void ScrollRect::OnEnable() { hasPrev_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

}  // namespace engine
