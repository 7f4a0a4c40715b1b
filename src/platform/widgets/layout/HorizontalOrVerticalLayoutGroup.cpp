/*
 * Lays children out in a line along one axis and fits each of them separately across the other.
 * CalcAlongAxis turns the child sizes into totals stored in the base class, and
 * SetChildrenAlongAxis reads those totals back to share out the real size, so for each axis the
 * first must run before the second. Both get child sizes from GetChildSizes, which keeps measuring
 * and placing in agreement. The row and column classes differ only in the vertical flag they pass
 * up.
 */
#include "platform/widgets/layout/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace engine {
namespace {

float axisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
  spacing_ = spacing;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool v) {
  control_[0] = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool v) {
  control_[1] = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v) {
  expand_[0] = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v) {
  expand_[1] = v;
  SetDirty();
}

// A child whose size is not controlled counts its current size delta as both minimum and
// preferred, so its cell cannot shrink below it. Force-expand raises flexible to at least 1 but
// keeps a larger value.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(Node* child, int axis, float& min, float& preferred,
                                                    float& flexible) const {
  if (!control_[axis]) {
    min = axisOf(child->rect().sizeDelta(), axis);
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (expand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
  float padding = axis == 0 ? this->padding().horizontal() : this->padding().vertical();
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
  // True when the axis runs across the line: the height of a row or the width of a column. Sizes
  // then combine by maximum instead of by sum.
  bool alongOtherAxis = vertical_ != (axis == 1);
  const auto& children = rectChildren();
  for (Node* child : children) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + padding, totalMin);
      totalPreferred = std::max(preferred + padding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      // Two children with minimum 50 and 30, preferred 80 and 60, spacing 10 and padding 20 total
      // 110 and 170 once the trailing gap is removed.
      totalMin += min + spacing_;
      totalPreferred += preferred + spacing_;
      totalFlexible += flexible;
    }
  }
  // An empty group has no gap to remove and reports just its padding.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  // A child may prefer less than its minimum; this keeps the preferred total from falling below
  // the minimum total, which the interpolation in SetChildrenAlongAxis relies on.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
  float size = axisOf(node()->rect().size(), axis);
  float alignment = GetAlignmentOnAxis(axis);
  bool alongOtherAxis = vertical_ != (axis == 1);
  const auto& children = rectChildren();
  if (alongOtherAxis) {
    float inner = size - (axis == 0 ? padding().horizontal() : padding().vertical());
    for (Node* child : children) {
      float min, preferred, flexible;
      GetChildSizes(child, axis, min, preferred, flexible);
      // The child fills the inner size within its limits. With inner 100, minimum 20 and preferred
      // 60 it gets 60, or 100 if it is flexible. The inner max keeps the upper bound from dropping
      // below the lower one, which std::clamp requires.
      float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
      float start = GetStartOffset(axis, required);
      if (control_[axis]) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        // The child keeps its size and is aligned inside its cell: 60 wide in a cell of 100,
        // centred, it moves by 20.
        float offsetInCell = (required - axisOf(child->rect().sizeDelta(), axis)) * alignment;
        SetChildAlongAxis(child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding().left : padding().top;
  float itemFlexibleMultiplier = 0;
  float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    // With nothing flexible to take the spare room, the whole line is shifted by the alignment.
    // Padding is subtracted here because GetStartOffset adds it again.
    if (GetTotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - (axis == 0 ? padding().horizontal() : padding().vertical()));
    else if (GetTotalFlexibleSize(axis) > 0)
      itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
  }
  float minMaxLerp = 0;
  // Below the preferred total, each child gets the same fraction of the way from minimum to
  // preferred. Totals of 110 and 170 at size 140 give 0.5, so the children above get 65 and 45.
  // Equal totals are skipped to avoid dividing by zero.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minMaxLerp = std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)), 0.0f, 1.0f);
  for (Node* child : children) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, min, preferred, flexible);
    // The flexible share is zero unless there is surplus: 60 spare over flexible sizes 1 and 2
    // adds 20 and 40.
    float childSize = min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
    if (control_[axis]) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - axisOf(child->rect().sizeDelta(), axis)) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell);
    }
    // Advances by the cell, not by the child's own size, so uncontrolled children stay in their
    // cells.
    pos += childSize + spacing_;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Collects the children first; the vertical steps reuse the same list.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1); }

}  // namespace engine
