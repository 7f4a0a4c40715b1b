#pragma once
// The rules of the zoom and pan both pictures share, apart from any scene: the zoom range,
// a pinch step, the wheel and key steps, the pan bounds and the offset that keeps a point
// of the picture where it is while the zoom changes. Offsets are the picture's anchored
// position in its frame; points of a picture are in its own unscaled units from its centre.

#include "platform/core/Math.h"

namespace Games::Lumora::PictureZoom {

inline constexpr float kMinScale = 1;
inline constexpr float kMaxScale = 3;
// A pinch changes the zoom by kPinchScalePerStep per kPinchPixelsPerStep screen pixels the
// fingers move apart.
inline constexpr float kPinchPixelsPerStep = 100;
inline constexpr float kPinchScalePerStep = 0.5f;
// One wheel step or one press of + / -.
inline constexpr float kStepScale = 0.25f;

float Clamp(float scale);
// The zoom after a pinch step from `lastDistance` to `distance` (screen pixels), unclamped.
float PinchScale(float lastScale, float lastDistance, float distance);
// How far a picture of `size` (at zoom 1) may be panned either way per axis at `scale`.
engine::Vector2 MaxPos(engine::Vector2 size, float scale);
// `offset` with each axis within [-maxPos, +maxPos].
engine::Vector2 ClampOffset(engine::Vector2 offset, engine::Vector2 maxPos);
// The offset that keeps `point` of the picture still when the zoom goes from `scale` (at
// `offset`) to `newScale`; unclamped.
engine::Vector2 OffsetAbout(engine::Vector2 offset, float scale, float newScale, engine::Vector2 point);

}  // namespace Games::Lumora::PictureZoom
