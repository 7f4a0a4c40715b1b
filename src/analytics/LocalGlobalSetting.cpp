/*
 * Supplies a lazily set scale factor, resource paths and item colours. The scale is the only state
 * that changes; the colour table is built once, on first use.
 */
#include "analytics/LocalGlobalSetting.h"

#include <array>

namespace {

float appScaleFactor = -1;

}  // namespace

float LocalGlobalSetting::AppScaleFactor() {
  if (appScaleFactor < 0) appScaleFactor = 1;
  return appScaleFactor;
}

std::string LocalGlobalSetting::GetResPath(GameType gameType, const std::string& name) {
  return "Games/" + GameTypeName(gameType) + "/" + name;
}

engine::Color LocalGlobalSetting::GetGameItemColor(int index) {
  static const std::array<engine::Color, 13> colors = {{
      {0.96f, 0.36f, 0.36f, 1}, {0.98f, 0.62f, 0.26f, 1}, {0.99f, 0.84f, 0.27f, 1}, {0.55f, 0.80f, 0.33f, 1},
      {0.27f, 0.73f, 0.53f, 1}, {0.26f, 0.72f, 0.84f, 1}, {0.30f, 0.54f, 0.90f, 1}, {0.52f, 0.43f, 0.89f, 1},
      {0.78f, 0.42f, 0.85f, 1}, {0.93f, 0.45f, 0.69f, 1}, {0.65f, 0.50f, 0.38f, 1}, {0.55f, 0.60f, 0.65f, 1},
      {0.36f, 0.36f, 0.40f, 1},
  }};
  // Checked while still signed, since -1 would turn into a huge position after the cast. Index 12
  // is the last colour; 13 falls back to the first.
  if (index < 0 || index >= static_cast<int>(colors.size())) index = 0;
  return colors[static_cast<std::size_t>(index)];
}
