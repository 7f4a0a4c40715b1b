#pragma once

#include <string_view>

#include "platform/core/Math.h"

struct ColorUtil {
  // "RRGGBBAA" (an optional leading '#' is allowed): each byte divided by 255. Anything
  // else raises std::invalid_argument naming the text.
  static engine::Color HexToColor(std::string_view hex);
};
