#pragma once
// What the band behind a display cut-out (notch) shows while a view is on top: a sprite
// name (empty for none) and a colour.

#include <string>

#include "platform/core/Math.h"
#include "util/ColorUtil.h"

class CutoutConfig {
public:
  std::string imgCutout;
  engine::Color colorForCutout;

  // The empty band in normalColor.
  CutoutConfig();
  CutoutConfig(std::string imgCutout, engine::Color colorForCutout);

  // Sets the colour and returns this same config, so calls can be chained.
  CutoutConfig& SetColor(engine::Color color);

  // "imgCutout:title-shop,colorForCutout:RGBA(0.965, 0.965, 0.965, 1.000)"
  std::string ToString() const;

  static const engine::Color normalColor;
  static const engine::Color grayClolor;
  static CutoutConfig BLACK_CUTOUTCONFIG;
  static CutoutConfig SHOP_CUTOUTCONFIG;
};

// Defined inline here, in this order, so that they are initialised before any static object
// of another file that includes this header (view descriptors made at start-up, say).
inline const engine::Color CutoutConfig::normalColor = ColorUtil::HexToColor("F6F6F6FF");
inline const engine::Color CutoutConfig::grayClolor = ColorUtil::HexToColor("474B4FFF");
inline CutoutConfig CutoutConfig::BLACK_CUTOUTCONFIG{"", CutoutConfig::grayClolor};
inline CutoutConfig CutoutConfig::SHOP_CUTOUTCONFIG{"title-shop", CutoutConfig::normalColor};

// A colour as the engine writes one: "RGBA(0.965, 0.965, 0.965, 1.000)".
std::string ColorToString(const engine::Color& color);
