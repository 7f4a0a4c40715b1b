/*
 * Arranges the collected children in a grid of equal cells. The horizontal input step must run
 * first, since it gathers the child list that the other steps read; it and the vertical input step
 * turn a column or row count into the sizes the group reports. The horizontal layout step then
 * gives each child its cell size, and the vertical one works out the grid and places the children
 * on both axes.
 */
#include "platform/widgets/layout/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/scene/Node.h"

namespace engine {
namespace {

// Division rounded up: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines. A divisor of zero or
// less returns n.
int ceilDiv(int n, int d) { return d <= 0 ? n : (n + d - 1) / d; }

}  // namespace

void GridLayoutGroup::SetCellSize(Vector2 size) {
  cellSize_ = size;
  SetDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 spacing) {
  spacing_ = spacing;
  SetDirty();
}
void GridLayoutGroup::SetStartCorner(Corner corner) {
  startCorner_ = corner;
  SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis axis) {
  startAxis_ = axis;
  SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint constraint) {
  constraint_ = constraint;
  SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int count) {
  // At least 1, as the count is used as a divisor for rows and columns.
  constraintCount_ = std::max(1, count);
  SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  // The base call refills rectChildren(), so it has to come before the count.
  LayoutGroup::CalculateLayoutInputHorizontal();
  int count = static_cast<int>(rectChildren().size());
  int minColumns, preferredColumns;
  if (constraint_ == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    minColumns = preferredColumns = ceilDiv(count, constraintCount_);
  } else {
    // Flexible can shrink to one column but prefers a roughly square block: 7 children give
    // ceil(2.65) = 3 columns.
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  float pad = padding().horizontal();
  // Every column brings a gap and the last one is taken off: three columns of 100 with spacing 10
  // need 3 * 110 - 10 = 320 plus padding. Flexible size is -1, meaning unset.
  SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                        pad + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int count = static_cast<int>(rectChildren().size());
  int minRows;
  if (constraint_ == Constraint::FixedColumnCount) {
    minRows = ceilDiv(count, constraintCount_);
  } else if (constraint_ == Constraint::FixedRowCount) {
    minRows = constraintCount_;
  } else {
    // The row count depends on the node's present width, so the width should be settled before
    // this step runs.
    float width = node()->rect().size().x;
    // Adding one gap makes up for the last column having none: a width of 320 gives (320 + 10) /
    // 110 = 3. The 0.001 keeps rounding error from losing a column that fits exactly.
    int across = std::max(1, static_cast<int>(std::floor((width - padding().horizontal() + spacing_.x + 0.001f) /
                                                          (cellSize_.x + spacing_.x))));
    minRows = ceilDiv(count, across);
  }
  float space = padding().vertical() + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = rectChildren();
  int count = static_cast<int>(children.size());
  if (axis == 0) {
    // Sizes only on the horizontal pass; positions (both axes) on the vertical one.
    for (Node* child : children) {
      RectTransform& rt = child->rect();
      // With both anchors on the top-left corner the size delta is the child's whole size.
      rt.SetAnchors({0, 1}, {0, 1});
      rt.SetSizeDelta(cellSize_);
    }
    return;
  }
  Vector2 size = node()->rect().size();
  int cellsX = 1, cellsY = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    cellsX = constraintCount_;
    if (count > cellsX) cellsY = ceilDiv(count, cellsX);
  } else if (constraint_ == Constraint::FixedRowCount) {
    cellsY = constraintCount_;
    if (count > cellsY) cellsX = ceilDiv(count, cellsY);
  } else {
    auto fit = [&](float available, float pad, float cell, float gap) {
      if (cell + gap <= 0) return INT_MAX;
      return std::max(1, static_cast<int>(std::floor((available - pad + gap + 0.001f) / (cell + gap))));
    };
    cellsX = fit(size.x, padding().horizontal(), cellSize_.x, spacing_.x);
    cellsY = fit(size.y, padding().vertical(), cellSize_.y, spacing_.y);
  }
  // Splits the corner's enum value into right (1) and bottom (1) flags: LowerRight is 3, so both
  // are 1. Reordering the enum would break this.
  int cornerX = static_cast<int>(startCorner_) % 2;
  int cornerY = static_cast<int>(startCorner_) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis_ == Axis::Horizontal) {
    perMainAxis = cellsX;
    // Limits the block to the cells the children need, so alignment moves what is really filled: 2
    // children in a grid 5 wide count as 2 columns.
    actualX = std::clamp(cellsX, 1, std::max(1, count));
    actualY = std::clamp(cellsY, 1, std::max(1, ceilDiv(count, perMainAxis)));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, std::max(1, count));
    actualX = std::clamp(cellsX, 1, std::max(1, ceilDiv(count, perMainAxis)));
  }
  Vector2 required{static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                   static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y};
  // Padding is left out of the required size because GetStartOffset adds it.
  Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    int x, y;
    // With 3 cells per line, child 5 lands at column 2, row 1 when filling rows, and at column 1,
    // row 2 when filling columns.
    if (startAxis_ == Axis::Horizontal) {
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Mirrors within the block, not the whole grid: with 3 columns in use, column 0 becomes 2.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(children[i], 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
    SetChildAlongAxis(children[i], 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
  }
}

}  // namespace engine
