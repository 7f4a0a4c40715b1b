/*
 * Stateless arithmetic for the zoom and pan; PinchScale and OffsetAbout leave their results
 * unbounded, to be passed through Clamp and ClampOffset.
 */
#include "play/PictureZoom.h"

#include <algorithm>

namespace Games::Lumora::PictureZoom {

float Clamp(float scale) { return std::clamp(scale, kMinScale, kMaxScale); }

float PinchScale(float lastScale, float lastDistance, float distance) {
  return lastScale + (distance - lastDistance) / kPinchPixelsPerStep * kPinchScalePerStep;
}

// Half the growth hangs over each side: a width of 200 at scale 3 gives 200 * 1 = 200.
engine::Vector2 MaxPos(engine::Vector2 size, float scale) { return size * ((scale - 1) * 0.5f); }

engine::Vector2 ClampOffset(engine::Vector2 offset, engine::Vector2 maxPos) {
  return {std::clamp(offset.x, -maxPos.x, maxPos.x), std::clamp(offset.y, -maxPos.y, maxPos.y)};
}

engine::Vector2 OffsetAbout(engine::Vector2 offset, float scale, float newScale, engine::Vector2 point) {
  return offset + point * (scale - newScale);
}

}  // namespace Games::Lumora::PictureZoom
