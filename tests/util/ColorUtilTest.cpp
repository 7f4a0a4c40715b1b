/*
 * Checks that eight hex digits in either case, with or without one leading '#', become colour
 * channels between 0 and 1, and that malformed text throws std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "util/ColorUtil.h"

namespace {

TEST(UtilColor, HexBytesInRgbaOrder) {
  struct Case {
    std::string hex;
    int r, g, b, a;
  };
  const std::vector<Case> cases = {
      {"FF000080", 255, 0, 0, 128},
      {"#00FF00FF", 0, 255, 0, 255},
      {"0a141eff", 10, 20, 30, 255},
      {"00000000", 0, 0, 0, 0},
      {"12345678", 0x12, 0x34, 0x56, 0x78},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    engine::Color color = ColorUtil::HexToColor(c.hex);
    // Each byte is divided by 255, so 80 hex becomes 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(color.r, c.r / 255.0f);
    EXPECT_FLOAT_EQ(color.g, c.g / 255.0f);
    EXPECT_FLOAT_EQ(color.b, c.b / 255.0f);
    EXPECT_FLOAT_EQ(color.a, c.a / 255.0f);
  }
}

TEST(UtilColor, MalformedTextRaises) {
  // Covers wrong digit counts, non-hex characters, an inner space and a second '#'.
  for (const char* hex : {"", "#", "FF0000", "FF00008", "FF0000800", "GG000080", "FF00 080", "##FF000080"}) {
    SCOPED_TRACE(hex);
    EXPECT_THROW(ColorUtil::HexToColor(hex), std::invalid_argument);
  }
}

}  // namespace
