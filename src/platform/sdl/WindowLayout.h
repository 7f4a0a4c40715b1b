#pragma once
// The geometry of the phone-shaped window: its size for a display, where the engine's screen
// lies in it, and the mapping from SDL's window coordinates (points, origin top-left, y down)
// to the engine's screen pixels (origin bottom-left, y up). On a high-DPI display the
// drawable has more pixels than the window has points.
//
// The screen is the largest rectangle of the design's shape (1080 × 1920) that the drawable
// holds, centred: a window of any other shape shows the whole design area with bars of the
// clear colour beside it (pillarbox) or above and below it (letterbox), so no layout ever
// meets a landscape screen. Points in a bar map outside the screen.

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

// A rectangle of the drawable in its pixels, from its top-left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The largest rectangle of `design`'s shape inside `drawable`, centred, in whole pixels.
PixelRect DesignViewport(WindowSize drawable, WindowSize design = kDesignSize);

struct WindowMetrics {
  WindowSize window;    // in points, as SDL reports window and mouse coordinates
  WindowSize drawable;  // in pixels

  // Where the engine's screen lies in the drawable; its size is the screen's size.
  PixelRect screen() const { return DesignViewport(drawable); }

  // A point in window coordinates to screen pixels.
  Vector2 ToScreen(float x, float y) const;
  // A point of SDL's touch events (0..1 across the window, y down) to screen pixels.
  Vector2 NormalizedToScreen(float x, float y) const;
};

}  // namespace engine
