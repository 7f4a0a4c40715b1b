/*
 * Tests points against the node's rectangle, computes its screen box, and marks the draw order
 * stale when the mask is enabled, disabled or destroyed.
 */
#include "platform/widgets/RectMask2D.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/widgets/WidgetRuntime.h"

namespace engine {

bool RectMask2D::ContainsScreenPoint(Vector2 screen) const {
  return node() && node()->rect().ContainsWorldPoint(screen);
}

Rect RectMask2D::ScreenBounds() const {
  if (!node()) return {};
  Vector2 c[4];
  node()->rect().GetWorldCorners(c);
  // Taking the extremes of all four corners keeps the box enclosing the rectangle when the node is
  // flipped or rotated.
  float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  return {x0, y0, x1 - x0, y1 - y0};
}

RectMask2D::~RectMask2D() { WidgetRuntime::InvalidateDrawOrder(); }

void RectMask2D::OnEnable() { WidgetRuntime::InvalidateDrawOrder(); }
void RectMask2D::OnDisable() { WidgetRuntime::InvalidateDrawOrder(); }

}  // namespace engine
