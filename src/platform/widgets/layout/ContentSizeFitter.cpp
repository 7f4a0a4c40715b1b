/*
 * Resizes a node along one axis at a time to the minimum or preferred size that LayoutUtility
 * reports for it. While enabled it is registered with LayoutRebuilder as a watcher: the parent's
 * size is captured and later compared, and a difference tells the rebuilder that the inputs
 * changed. Mode changes mark the node directly.
 */
#include "platform/widgets/layout/ContentSizeFitter.h"

#include "platform/scene/Node.h"
#include "platform/widgets/WidgetRuntime.h"

namespace engine {

ContentSizeFitter::ContentSizeFitter() { WidgetRuntime::EnsureHooked(); }

ContentSizeFitter::~ContentSizeFitter() { LayoutRebuilder::RemoveWatcher(this); }

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  fit_[0] = mode;
  SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  fit_[1] = mode;
  SetDirty();
}

void ContentSizeFitter::SetDirty() {
  if (node() && isActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(node());
}

void ContentSizeFitter::HandleSelfFitting(int axis) {
  FitMode mode = fit_[axis];
  if (mode == FitMode::Unconstrained) return;
  float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(node(), axis) : LayoutUtility::GetPreferredSize(node(), axis);
  RectTransform& rt = node()->rect();
  Vector2 now = rt.size();
  // Written only when the size differs, so a node that already fits is left untouched.
  if ((axis == 0 ? now.x : now.y) != size) rt.SetSizeWithCurrentAnchors(axis, size);
}

// The parent's size matters because stretched anchors make the node's own size follow it; without
// a parent it counts as zero.
std::vector<double> ContentSizeFitter::InputSignature() const {
  const Node* parent = node()->parent();
  Vector2 ps = parent ? parent->rect().size() : Vector2{};
  return {ps.x, ps.y};
}

bool ContentSizeFitter::LayoutInputsChanged() const { return node() && InputSignature() != captured_; }

void ContentSizeFitter::CaptureLayoutInputs() {
  if (node()) captured_ = InputSignature();
}

void ContentSizeFitter::OnEnable() {
  LayoutRebuilder::AddWatcher(this, this);
  // A signature has two entries, so an empty capture compares as changed.
  captured_.clear();
  SetDirty();
}

void ContentSizeFitter::OnDisable() { LayoutRebuilder::RemoveWatcher(this); }

}  // namespace engine
