#pragma once
// LayoutGroup: the base of the groups that place their children (Horizontal, Vertical,
// Grid). The children it lays out are its active direct children that do not ignore layout.
// It reports its own minimum, preferred and flexible sizes from them, so groups nest and a
// ContentSizeFitter can size a group to its content. Children are placed from the top-left
// corner inside the padding; childAlignment places them when they take less room than
// there is.
//
// Template settings shared by the groups: "padding" ({"left", "right", "top", "bottom"} or
// [left, right, top, bottom]), "childAlignment" ("UpperLeft" ... "LowerRight").

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/widgets/TextAnchor.h"
#include "platform/widgets/layout/LayoutInterfaces.h"
#include "platform/widgets/layout/LayoutRebuilder.h"

namespace engine {

class Node;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup, public LayoutWatcher {
public:
  LayoutGroup();
  ~LayoutGroup() override;

  const RectOffset& padding() const { return padding_; }
  void SetPadding(RectOffset padding);
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor alignment);

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

  bool LayoutInputsChanged() const override;
  void CaptureLayoutInputs() override;

  // Asks for a rebuild in the next layout pass.
  void SetDirty();

protected:
  void OnEnable() override;
  void OnDisable() override;

  const std::vector<Node*>& rectChildren() const { return rectChildren_; }
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  // 0, 0.5 or 1: where along the axis the children sit when there is room to spare.
  float GetAlignmentOnAxis(int axis) const;
  // The offset from the start edge (left, or top) at which content of this size starts.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Anchors a child to the start edge and places it `pos` from it, with a size or without.
  static void SetChildAlongAxis(Node* child, int axis, float pos);
  static void SetChildAlongAxis(Node* child, int axis, float pos, float size);
  // The inputs compared from pass to pass; subclasses add what matters to them.
  virtual std::vector<double> InputSignature() const;

private:
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  std::vector<Node*> rectChildren_;
  float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
  std::vector<double> captured_;
};

}  // namespace engine
