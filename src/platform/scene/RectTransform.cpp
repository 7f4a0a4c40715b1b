/*
 * Works out where a node's rectangle lies from its anchors, its pivot and its parent's rectangle.
 * Setters store a value and raise one version number shared by all transforms; rect() and
 * localToWorld() recompute when their saved version differs, climbing through the parents, whose
 * caches fill on the way. One change thus makes every cached result stale, and code that alters
 * the tree must call MarkDirty too.
 */
#include "platform/scene/RectTransform.h"

#include <cmath>

#include "platform/scene/Node.h"

namespace engine {
namespace {

// The parent's rectangle in its own local space; a root has none (size zero at the origin).
Rect parentRect(const Node* node) {
  const Node* p = node->parent();
  return p ? p->rect().rect() : Rect{};
}

}  // namespace

void RectTransform::SetAnchorMin(Vector2 v) { anchorMin_ = v; MarkDirty(); }
void RectTransform::SetAnchorMax(Vector2 v) { anchorMax_ = v; MarkDirty(); }
void RectTransform::SetAnchors(Vector2 min, Vector2 max) { anchorMin_ = min; anchorMax_ = max; MarkDirty(); }
void RectTransform::SetPivot(Vector2 v) { pivot_ = v; MarkDirty(); }
void RectTransform::SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; MarkDirty(); }
void RectTransform::SetSizeDelta(Vector2 v) { sizeDelta_ = v; MarkDirty(); }
void RectTransform::SetLocalRotation(float degrees) { rotation_ = degrees; MarkDirty(); }
void RectTransform::SetLocalScale(Vector2 v) { scale_ = v; MarkDirty(); }

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Rect pr = parentRect(node_);
  // With a parent 400 wide and anchors at 0.25 and 0.75 the span is 200, so a size of 150 stores a
  // delta of -50. An axis other than 0 means height.
  if (axis == 0) sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
  MarkDirty();
}

void RectTransform::StretchToParent() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  anchoredPosition_ = {0, 0};
  MarkDirty();
}

Vector2 RectTransform::size() const {
  if (rootOverride_) return rootSize_;
  Rect pr = parentRect(node_);
  return {pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::rect() const {
  // version_ starts at 1 and the saved versions at 0, so the first call always computes.
  if (rectVersion_ == version_) return rect_;
  Vector2 s = size();
  // A size of 200 by 100 with pivot (0.5, 0) gives a rectangle from x -100 to 100 and y 0 to 100.
  rect_ = {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
  rectVersion_ = version_;
  return rect_;
}

Vector2 RectTransform::localPosition() const {
  Rect pr = parentRect(node_);
  Vector2 amin{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
  Vector2 amax{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
  // The pivot also picks the reference point between the anchors: with anchors at x -100 and 100,
  // pivot 0 refers to -100, and an anchored position of 10 gives -90.
  Vector2 ref{amin.x + (amax.x - amin.x) * pivot_.x, amin.y + (amax.y - amin.y) * pivot_.y};
  return ref + anchoredPosition_;
}

void RectTransform::SetLocalPosition(Vector2 p) {
  // Adding only the difference cancels out the anchor reference point.
  anchoredPosition_ += p - localPosition();
  MarkDirty();
}

const Affine2D& RectTransform::localToWorld() const {
  if (cachedVersion_ == version_) return world_;
  // An overridden root ignores its parent and its own position, rotation and scale.
  if (rootOverride_) {
    world_ = rootMatrix_;
  } else {
    Affine2D local = Affine2D::TRS(localPosition(), rotation_, scale_);
    const Node* p = node_->parent();
    world_ = p ? p->rect().localToWorld() * local : local;
  }
  cachedVersion_ = version_;
  return world_;
}

void RectTransform::SetPosition(Vector2 world) {
  const Node* p = node_->parent();
  Vector2 local = p ? p->rect().worldToLocal().Apply(world) : world;
  SetLocalPosition(local);
}

Vector2 RectTransform::lossyScale() const {
  const Affine2D& m = localToWorld();
  // These are axis lengths, so a mirrored node still reports positive scales.
  return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}

float RectTransform::worldRotation() const {
  const Affine2D& m = localToWorld();
  return std::atan2(m.b, m.a) * 180.0f / 3.14159265358979323846f;
}

void RectTransform::GetWorldCorners(Vector2 out[4]) const {
  Rect r = rect();
  const Affine2D& m = localToWorld();
  out[0] = m.Apply({r.xMin(), r.yMin()});
  out[1] = m.Apply({r.xMin(), r.yMax()});
  out[2] = m.Apply({r.xMax(), r.yMax()});
  out[3] = m.Apply({r.xMax(), r.yMin()});
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
  // Testing in local space handles rotated and scaled rectangles; points on the edges count as
  // inside.
  Vector2 local = worldToLocal().Apply(world);
  Rect r = rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void RectTransform::SetRootOverride(bool enabled, Vector2 size, Affine2D toScreen) {
  rootOverride_ = enabled;
  rootSize_ = size;
  rootMatrix_ = toScreen;
  MarkDirty();
}

}  // namespace engine
