/*
 * Holds what the concrete groups share: the child list, the per-axis totals, alignment arithmetic
 * and the writing of child rectangles. CalculateLayoutInputHorizontal collects the children, a
 * subclass stores its totals through SetLayoutInputForAxis, and its layout steps place children
 * with GetStartOffset and SetChildAlongAxis. While enabled, the group is also a watcher whose
 * captured signature shows changes that came without a SetDirty call.
 */
#include "platform/widgets/layout/LayoutGroup.h"

#include <cstdint>

#include "platform/scene/Node.h"
#include "platform/widgets/WidgetRuntime.h"

namespace engine {

LayoutGroup::LayoutGroup() { WidgetRuntime::EnsureHooked(); }

// The rebuilder must not keep a pointer to a destroyed watcher.
LayoutGroup::~LayoutGroup() { LayoutRebuilder::RemoveWatcher(this); }

void LayoutGroup::SetPadding(RectOffset padding) {
  padding_ = padding;
  SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
  childAlignment_ = alignment;
  SetDirty();
}

void LayoutGroup::SetDirty() {
  if (node() && isActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(node());
}

void LayoutGroup::OnEnable() {
  LayoutRebuilder::AddWatcher(this, this);
  // A signature holds at least the group's own size, so an empty capture counts as changed.
  captured_.clear();
  SetDirty();
}

void LayoutGroup::OnDisable() {
  LayoutRebuilder::RemoveWatcher(this);
  // The groups above lose a child's sizes.
  if (node() && node()->parent()) LayoutRebuilder::MarkLayoutForRebuild(node()->parent());
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // These are raw pointers, renewed only here, so this must run again after children change and
  // before the list is used.
  rectChildren_.clear();
  for (std::size_t i = 0; i < node()->childCount(); ++i) {
    Node* child = node()->GetChild(i);
    if (!LayoutUtility::IgnoresLayout(child)) rectChildren_.push_back(child);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  return axis == 0 ? HorizontalFraction(childAlignment_) : VerticalFractionFromTop(childAlignment_);
}

// Leftover room is split by the alignment fraction: 400 available, 270 required, padding 20 left
// and 10 right leave 100, so centred content starts at 20 + 50 = 70. If content is too large the
// surplus is negative, and centred content spills over both ends.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
  Vector2 size = node()->rect().size();
  float available = axis == 0 ? size.x : size.y;
  float surplus = available - required;
  return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(Node* child, int axis, float pos) {
  RectTransform& rt = child->rect();
  Vector2 size = rt.sizeDelta();
  SetChildAlongAxis(child, axis, pos, axis == 0 ? size.x : size.y);
}

// Anchors at the left edge (axis 0) or the top edge (axis 1), as layout positions count
// from the top-left corner.
void LayoutGroup::SetChildAlongAxis(Node* child, int axis, float pos, float size) {
  RectTransform& rt = child->rect();
  Vector2 amin = rt.anchorMin(), amax = rt.anchorMax();
  Vector2 delta = rt.sizeDelta(), anchored = rt.anchoredPosition(), pivot = rt.pivot();
  if (axis == 0) {
    amin.x = amax.x = 0;
    delta.x = size;
    // The anchored position refers to the pivot: pos 10, size 100 and pivot 0.5 give 60.
    anchored.x = pos + size * pivot.x;
  } else {
    amin.y = amax.y = 1;
    delta.y = size;
    // y grows upward from the top anchor, hence the minus: pos 10, size 40 and pivot 0.5 give -30.
    anchored.y = -pos - size * (1 - pivot.y);
  }
  // Each value is set only if it differs, so repeating a settled layout changes nothing.
  if (!(rt.anchorMin() == amin) || !(rt.anchorMax() == amax)) rt.SetAnchors(amin, amax);
  if (!(rt.sizeDelta() == delta)) rt.SetSizeDelta(delta);
  if (!(rt.anchoredPosition() == anchored)) rt.SetAnchoredPosition(anchored);
}

std::vector<double> LayoutGroup::InputSignature() const {
  std::vector<double> sig;
  Vector2 own = node()->rect().size();
  sig.push_back(own.x);
  sig.push_back(own.y);
  for (std::size_t i = 0; i < node()->childCount(); ++i) {
    const Node* child = node()->GetChild(i);
    // The address stands for the child's identity, so replacing or reordering children shows up
    // even when sizes match.
    sig.push_back(static_cast<double>(reinterpret_cast<std::uintptr_t>(child)));
    sig.push_back(LayoutUtility::IgnoresLayout(child) ? 0.0 : 1.0);
    Vector2 d = child->rect().sizeDelta();
    sig.push_back(d.x);
    sig.push_back(d.y);
  }
  return sig;
}

bool LayoutGroup::LayoutInputsChanged() const { return node() && InputSignature() != captured_; }

void LayoutGroup::CaptureLayoutInputs() {
  if (node()) captured_ = InputSignature();
}

}  // namespace engine
