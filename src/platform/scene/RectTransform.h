#pragma once
// The layout rectangle of a node. Anchors (fractions of the parent's rectangle), the pivot
// (fraction of its own), the anchored position (pivot relative to the anchor reference
// point), the size delta (size beyond the anchors' span), a rotation in degrees about the
// screen normal and a scale. World space is the screen space of the canvas the node is on:
// pixels, origin bottom-left, y up. Rectangles and matrices are cached and recomputed only
// after a change anywhere in the tree.

#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

class Node;

class RectTransform {
public:
  explicit RectTransform(Node* node) : node_(node) {}

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  float localRotation() const { return rotation_; }  // degrees, counter-clockwise
  Vector2 localScale() const { return scale_; }
  float localZ() const { return z_; }

  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetLocalRotation(float degrees);
  void SetLocalScale(Vector2 v);
  // Size along one axis, keeping the anchors: sizeDelta becomes what gives that size.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Stretches over the whole parent.
  void StretchToParent();

  // Own rectangle in local space (pivot at the origin).
  Rect rect() const;
  Vector2 size() const;
  // Pivot position in the parent's local space.
  Vector2 localPosition() const;
  void SetLocalPosition(Vector2 p);  // moves the anchored position to put the pivot there

  const Affine2D& localToWorld() const;
  Affine2D worldToLocal() const { return localToWorld().Inverse(); }
  Vector2 position() const { return localToWorld().Apply({0, 0}); }  // world position of the pivot
  void SetPosition(Vector2 world);
  Vector2 lossyScale() const;
  float worldRotation() const;

  Vector2 TransformPoint(Vector2 local) const { return localToWorld().Apply(local); }
  Vector2 InverseTransformPoint(Vector2 world) const { return worldToLocal().Apply(world); }
  // The rectangle's corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector2 out[4]) const;
  bool ContainsWorldPoint(Vector2 world) const;

  // A canvas root places its rectangle directly in screen space.
  void SetRootOverride(bool enabled, Vector2 size = {}, Affine2D toScreen = {});

  Node* node() const { return node_; }
  static void MarkDirty() { ++version_; }

private:
  Node* node_;
  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{}, sizeDelta_{100, 100}, scale_{1, 1};
  float rotation_ = 0, z_ = 0;
  bool rootOverride_ = false;
  Vector2 rootSize_{};
  Affine2D rootMatrix_{};
  mutable Affine2D world_{};
  mutable std::uint64_t cachedVersion_ = 0;
  mutable Rect rect_{};
  mutable std::uint64_t rectVersion_ = 0;
  static inline std::uint64_t version_ = 1;
};

}  // namespace engine
