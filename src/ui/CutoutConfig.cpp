/*
 * Builds cut-out band settings and writes them, colour included, as text.
 */
#include "ui/CutoutConfig.h"

#include <cstdio>
#include <utility>

// Reads a static colour, so a config made during start-up needs normalColor to be initialised
// first.
CutoutConfig::CutoutConfig() : colorForCutout(normalColor) {}

CutoutConfig::CutoutConfig(std::string imgCutout_, engine::Color colorForCutout_)
    : imgCutout(std::move(imgCutout_)), colorForCutout(colorForCutout_) {}

CutoutConfig& CutoutConfig::SetColor(engine::Color color) {
  colorForCutout = color;
  return *this;
}

std::string CutoutConfig::ToString() const {
  return "imgCutout:" + imgCutout + ",colorForCutout:" + ColorToString(colorForCutout);
}

std::string ColorToString(const engine::Color& color) {
  char buffer[96];
  // Three decimals per channel: F6 is 246 / 255, written as 0.965. Longer output would be cut to
  // the buffer.
  std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(color.r),
                static_cast<double>(color.g), static_cast<double>(color.b), static_cast<double>(color.a));
  return buffer;
}
