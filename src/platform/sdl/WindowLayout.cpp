#include "platform/sdl/WindowLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

WindowSize FitWindowSize(WindowSize preferred, WindowSize bounds) {
  WindowSize size{std::max(preferred.width, 1), std::max(preferred.height, 1)};
  double scale = 1.0;
  if (bounds.width > 0) scale = std::min(scale, static_cast<double>(bounds.width) / size.width);
  if (bounds.height > 0) scale = std::min(scale, static_cast<double>(bounds.height) / size.height);
  if (scale >= 1.0) return size;
  return {std::max(1, static_cast<int>(std::floor(size.width * scale))),
          std::max(1, static_cast<int>(std::floor(size.height * scale)))};
}

Vector2 WindowMetrics::ToScreen(float x, float y) const {
  float sx = window.width > 0 ? static_cast<float>(drawable.width) / static_cast<float>(window.width) : 1.0f;
  float sy = window.height > 0 ? static_cast<float>(drawable.height) / static_cast<float>(window.height) : 1.0f;
  return {x * sx, static_cast<float>(drawable.height) - y * sy};
}

Vector2 WindowMetrics::NormalizedToScreen(float x, float y) const {
  return {x * static_cast<float>(drawable.width), (1.0f - y) * static_cast<float>(drawable.height)};
}

}  // namespace engine
