#pragma once
// GridLayoutGroup: children in cells of cellSize, spacing apart, inside the padding. Cells
// fill along startAxis first (rows for Horizontal, columns for Vertical) from startCorner.
// The constraint fixes the column count or the row count; Flexible fits as many cells
// across as the width allows. The whole block of cells is placed by childAlignment.
//
// Template settings: those of LayoutGroup, plus "cellSize" ([w, h]), "spacing" ([x, y]),
// "startCorner" ("UpperLeft" | "UpperRight" | "LowerLeft" | "LowerRight"), "startAxis"
// ("Horizontal" | "Vertical"), "constraint" ("Flexible" | "FixedColumnCount" |
// "FixedRowCount"), "constraintCount" (int >= 1).

#include "platform/widgets/layout/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 size);
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing);
  Corner startCorner() const { return startCorner_; }
  void SetStartCorner(Corner corner);
  Axis startAxis() const { return startAxis_; }
  void SetStartAxis(Axis axis);
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint constraint);
  int constraintCount() const { return constraintCount_; }
  void SetConstraintCount(int count);

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  std::string TypeName() const override { return "GridLayoutGroup"; }

private:
  void SetCellsAlongAxis(int axis);

  Vector2 cellSize_{100, 100};
  Vector2 spacing_{0, 0};
  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace engine
