/*
 * Turns a screen size into a canvas scale factor, and makes the canvas on the same node redo its
 * screen mapping when the scaler is switched on or off.
 */
#include "platform/widgets/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/widgets/Canvas.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_ > 0 ? scaleFactor_ : 1;
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float rx = screen.x / referenceResolution_.x;
  float ry = screen.y / referenceResolution_.y;
  switch (screenMatchMode_) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      float match = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
      // Averaging logarithms treats doubling and halving alike. With a 1080 × 1920 reference, a
      // 2160 × 1920 screen and match 0.5, the ratios 2 and 1 give 2^0.5, about 1.41.
      float log = std::log2(rx) * (1 - match) + std::log2(ry) * match;
      return std::exp2(log);
    }
    case ScreenMatchMode::Expand: return std::min(rx, ry);
    case ScreenMatchMode::Shrink: return std::max(rx, ry);
  }
  return 1;
}

// The canvas on the node follows at once, so a scaler added after its canvas counts.
void CanvasScaler::OnEnable() {
  if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) canvas->UpdateScreenMapping();
}

void CanvasScaler::OnDisable() { OnEnable(); }

}  // namespace engine
