#pragma once
// RectMask2D: clips everything below its node to the node's rectangle. Drawing clips to it
// and taps outside it do not reach the graphics below; with several masks above a graphic
// the point has to be inside each, tested in each mask's own space. A scroll view's
// viewport carries one.
//
// Template settings: none.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class RectMask2D : public Component {
public:
  ~RectMask2D() override;

  // Whether a screen point lies inside the mask's rectangle.
  bool ContainsScreenPoint(Vector2 screen) const;
  // The screen-space box of the mask's rectangle (exact unless the mask is rotated).
  Rect ScreenBounds() const;

  std::string TypeName() const override { return "RectMask2D"; }

protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
