#pragma once
// Horizontal and vertical layout groups: children in a row (left to right) or a column (top
// to bottom), `spacing` apart, inside the padding. With childControlWidth/Height the group
// sizes its children from their layout sizes (between minimum and preferred as room allows,
// then sharing what is left by flexible size); without it children keep their own size.
// childForceExpandWidth/Height counts every child as flexible, so children (or, when the
// group does not control sizes, the cells they sit in) share the spare room.
//
// Template settings: those of LayoutGroup, plus "spacing" (number), "childControlWidth",
// "childControlHeight", "childForceExpandWidth", "childForceExpandHeight" (bools; all true
// unless set).

#include "platform/widgets/layout/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
  float spacing() const { return spacing_; }
  void SetSpacing(float spacing);
  bool childControlWidth() const { return control_[0]; }
  void SetChildControlWidth(bool v);
  bool childControlHeight() const { return control_[1]; }
  void SetChildControlHeight(bool v);
  bool childForceExpandWidth() const { return expand_[0]; }
  void SetChildForceExpandWidth(bool v);
  bool childForceExpandHeight() const { return expand_[1]; }
  void SetChildForceExpandHeight(bool v);

protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void CalcAlongAxis(int axis);
  void SetChildrenAlongAxis(int axis);

private:
  void GetChildSizes(Node* child, int axis, float& min, float& preferred, float& flexible) const;

  bool vertical_;
  float spacing_ = 0;
  bool control_[2] = {true, true};
  bool expand_[2] = {true, true};
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  std::string TypeName() const override { return "HorizontalLayoutGroup"; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  std::string TypeName() const override { return "VerticalLayoutGroup"; }
};

}  // namespace engine
