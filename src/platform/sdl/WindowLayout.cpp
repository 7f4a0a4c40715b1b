/*
 * Computes window sizes, the centred screen rectangle and the mapping of points into it, from
 * plain numbers without calling SDL. Both ToScreen and NormalizedToScreen first scale their point
 * to drawable pixels, then share drawableToScreen, which removes the bar offset and flips y.
 */
#include "platform/sdl/WindowLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

WindowSize FitWindowSize(WindowSize preferred, WindowSize bounds) {
  WindowSize size{std::max(preferred.width, 1), std::max(preferred.height, 1)};
  double scale = 1.0;
  // The tighter side decides: 540 × 960 in bounds of 1440 × 900 gives min(1, 2.67, 0.9375) =
  // 0.9375, so the window becomes 506 × 900.
  if (bounds.width > 0) scale = std::min(scale, static_cast<double>(bounds.width) / size.width);
  if (bounds.height > 0) scale = std::min(scale, static_cast<double>(bounds.height) / size.height);
  if (scale >= 1.0) return size;
  return {std::max(1, static_cast<int>(std::floor(size.width * scale))),
          std::max(1, static_cast<int>(std::floor(size.height * scale)))};
}

PixelRect DesignViewport(WindowSize drawable, WindowSize design) {
  if (drawable.width <= 0 || drawable.height <= 0) return {};
  if (design.width <= 0 || design.height <= 0) return {0, 0, drawable.width, drawable.height};
  // Shapes are compared by cross products in 64 bits, which avoids rounding and int overflow. A
  // drawable of 1600 × 1920 against 1080 × 1920 gives 3072000 > 2073600, so the width becomes 1080
  // and x 260.
  const auto w = static_cast<std::int64_t>(drawable.width), h = static_cast<std::int64_t>(drawable.height);
  PixelRect r{0, 0, drawable.width, drawable.height};
  if (w * design.height > h * design.width) {  // wider than the design: bars left and right
    r.width = std::max(1, static_cast<int>(std::lround(static_cast<double>(h) * design.width / design.height)));
    r.x = (drawable.width - r.width) / 2;
  } else if (w * design.height < h * design.width) {  // taller: bars above and below
    r.height = std::max(1, static_cast<int>(std::lround(static_cast<double>(w) * design.height / design.width)));
    r.y = (drawable.height - r.height) / 2;
  }
  return r;
}

namespace {

// A point of the drawable (pixels from its top-left) to screen pixels.
Vector2 drawableToScreen(const PixelRect& screen, float x, float y) {
  // The screen's bottom edge in the drawable becomes y = 0 and its top edge y = screen.height.
  return {x - static_cast<float>(screen.x), static_cast<float>(screen.y + screen.height) - y};
}

}  // namespace

Vector2 WindowMetrics::ToScreen(float x, float y) const {
  float sx = window.width > 0 ? static_cast<float>(drawable.width) / static_cast<float>(window.width) : 1.0f;
  float sy = window.height > 0 ? static_cast<float>(drawable.height) / static_cast<float>(window.height) : 1.0f;
  return drawableToScreen(screen(), x * sx, y * sy);
}

Vector2 WindowMetrics::NormalizedToScreen(float x, float y) const {
  return drawableToScreen(screen(), x * static_cast<float>(drawable.width), y * static_cast<float>(drawable.height));
}

}  // namespace engine
