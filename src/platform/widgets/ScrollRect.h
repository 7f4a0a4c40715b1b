#pragma once
// ScrollRect: a scroll view. Its content node (a child of the viewport) moves inside the
// viewport (its own node when none is set) under drags, horizontally and/or vertically.
// Movement is Unrestricted, Clamped (the content never leaves the viewport's edges) or
// Elastic (it may be pulled past an edge against a rubber-band resistance and springs back
// over about `elasticity` seconds once released). With inertia a released drag carries on
// and slows by decelerationRate per second. normalizedPosition is 0..1 per axis: 0 shows
// the left / bottom end of the content, 1 the right / top end. Put a RectMask2D on the
// viewport to clip the content and keep taps outside the viewport from its buttons.
//
// It takes a drag over any of its children once the finger has moved past the drag
// threshold; a button pressed there gets no click (see EventSystem).
//
// Template settings: "content", "viewport" (node paths), "horizontal", "vertical" (bools),
// "movementType" ("Unrestricted" | "Elastic" | "Clamped"), "elasticity" (number >= 0),
// "inertia" (bool), "decelerationRate" (0..1), "scrollSensitivity" (number),
// "normalizedPosition" ([x, y], applied at start).

#include <optional>

#include "platform/core/Delegate.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/input/EventHandlers.h"

namespace engine {

class Node;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  MulticastDelegate<void(Vector2)> onValueChanged;

  Node* content() const { return content_.get(); }
  void SetContent(Node* content) { content_ = content; }
  Node* viewport() const { return viewport_.get(); }
  void SetViewport(Node* viewport) { viewport_ = viewport; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool v) { horizontal_ = v; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType t) { movementType_ = t; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float v) { elasticity_ = v; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool v) { inertia_ = v; }
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float v) { decelerationRate_ = v; }
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float v) { scrollSensitivity_ = v; }

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 0); }
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 1); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

  // The node the content moves in (the viewport, or the scroll view's own node).
  Node* viewRect() const;
  // Applied at Start (templates set it before the content is laid out).
  void SetInitialNormalizedPosition(Vector2 p) { initialNormalized_ = p; }

  std::string TypeName() const override { return "ScrollRect"; }

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

private:
  struct Box {
    Vector2 min{}, max{};
    Vector2 size() const { return max - min; }
    bool operator==(const Box&) const = default;
  };

  void UpdateBounds();
  Box ComputeContentBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedPositionOnAxis(float value, int axis);
  bool LocalCursor(Vector2 screen, Vector2& local) const;

  Ref<Node> content_, viewport_;
  bool horizontal_ = true, vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 1;
  std::optional<Vector2> initialNormalized_;

  Vector2 velocity_{};
  bool dragging_ = false;
  Vector2 pointerStartLocalCursor_{}, contentStartPosition_{};
  Box viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
  Vector2 prevPosition_{};
  bool hasPrev_ = false;
};

// A critically damped spring towards `target` (the easing the elastic return uses).
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed, float deltaTime);

}  // namespace engine
