/*
 * Checks the shared cut-out colours and configs, the chained colour setter and the text form of a
 * config.
 */
#include "ui/CutoutConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each channel of an "RRGGBBAA" byte as a 0..1 component.
float Byte(int value) { return static_cast<float>(value) / 255.0f; }

// Channels are compared with a float tolerance, since fractions such as 246 / 255 have no exact
// float value.
void ExpectColor(const engine::Color& c, int r, int g, int b, int a) {
  EXPECT_FLOAT_EQ(c.r, Byte(r));
  EXPECT_FLOAT_EQ(c.g, Byte(g));
  EXPECT_FLOAT_EQ(c.b, Byte(b));
  EXPECT_FLOAT_EQ(c.a, Byte(a));
}

TEST(CutoutConfigTest, SharedColoursAndConfigs) {
  ExpectColor(CutoutConfig::normalColor, 0xF6, 0xF6, 0xF6, 0xFF);
  ExpectColor(CutoutConfig::grayClolor, 0x47, 0x4B, 0x4F, 0xFF);

  EXPECT_EQ(CutoutConfig::BLACK_CUTOUTCONFIG.imgCutout, "");
  ExpectColor(CutoutConfig::BLACK_CUTOUTCONFIG.colorForCutout, 0x47, 0x4B, 0x4F, 0xFF);
  EXPECT_EQ(CutoutConfig::SHOP_CUTOUTCONFIG.imgCutout, "title-shop");
  ExpectColor(CutoutConfig::SHOP_CUTOUTCONFIG.colorForCutout, 0xF6, 0xF6, 0xF6, 0xFF);

  // A default-built config starts with the same colour as `normalColor`.
  CutoutConfig fresh;
  EXPECT_EQ(fresh.imgCutout, "");
  ExpectColor(fresh.colorForCutout, 0xF6, 0xF6, 0xF6, 0xFF);
}

TEST(CutoutConfigTest, SetColorChangesTheSameConfigForChaining) {
  CutoutConfig config("title-daily", CutoutConfig::normalColor);
  CutoutConfig& returned = config.SetColor(engine::Color(0.1f, 0.2f, 0.3f, 0.4f)).SetColor(engine::Color::Black());
  // The addresses are compared because a setter returning a copy could give the right colour and
  // still leave `config` unchanged.
  EXPECT_EQ(&returned, &config);
  EXPECT_EQ(config.colorForCutout, engine::Color::Black());
  EXPECT_EQ(config.imgCutout, "title-daily");
}

TEST(CutoutConfigTest, TextForm) {
  struct Case {
    CutoutConfig config;
    std::string text;
  };
  // Channels are printed as fractions rounded to three decimals: 0x47 is 71, and 71 / 255 = 0.2784
  // gives 0.278. The view stack tests compare configs by this text, so a change of format affects
  // them too.
  const Case cases[] = {
      {CutoutConfig::SHOP_CUTOUTCONFIG, "imgCutout:title-shop,colorForCutout:RGBA(0.965, 0.965, 0.965, 1.000)"},
      {CutoutConfig::BLACK_CUTOUTCONFIG, "imgCutout:,colorForCutout:RGBA(0.278, 0.294, 0.310, 1.000)"},
      {CutoutConfig("a", engine::Color(0.5f, 0.25f, 0.125f, 0.0f)),
       "imgCutout:a,colorForCutout:RGBA(0.500, 0.250, 0.125, 0.000)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.config.ToString(), c.text);
}

}  // namespace
