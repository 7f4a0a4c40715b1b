#pragma once
// The geometry of the phone-shaped window: its size for a display, and the mapping from
// SDL's window coordinates (points, origin top-left, y down) to the engine's screen pixels
// (the drawable's pixels, origin bottom-left, y up). On a high-DPI display the drawable has
// more pixels than the window has points.

#include "platform/core/Math.h"

namespace engine {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The design size every screen is laid out for, and the window opened by default (half of it).
inline constexpr WindowSize kDesignSize{1080, 1920};
inline constexpr WindowSize kDefaultWindowSize{540, 960};

// `preferred`, shrunk to the largest size of the same shape that fits in `bounds` when it is
// larger; at least 1 × 1. Bounds of zero or less do not limit.
WindowSize FitWindowSize(WindowSize preferred, WindowSize bounds);

struct WindowMetrics {
  WindowSize window;    // in points, as SDL reports window and mouse coordinates
  WindowSize drawable;  // in pixels: the engine's screen

  // A point in window coordinates to screen pixels.
  Vector2 ToScreen(float x, float y) const;
  // A point of SDL's touch events (0..1 across the window, y down) to screen pixels.
  Vector2 NormalizedToScreen(float x, float y) const;
};

}  // namespace engine
