#pragma once
// Scenes drawn offscreen for renderer tests: the widget world of the widget tests (a
// 1080 × 1920 screen, canvases and rectangles by pixel geometry) with an offscreen frame
// to draw it into, textures of plain colours made in memory, and pixel checks with a
// tolerance (edges are anti-aliased and blending rounds).

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../widgets/WidgetFixture.h"
#include "platform/headless/OffscreenFrame.h"
#include "platform/render/Sprite.h"

namespace rendertest {

using engine::Color;
using engine::Image;
using engine::Node;
using engine::Pixel;
using engine::Vector2;

inline Pixel ToPixel(Color c) {
  auto ch = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Close in every colour channel (alpha of the frame is not compared).
inline bool Near(Pixel a, Pixel b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Show(Pixel p) {
  return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
}

// A texture of w × h pixels; `paint(x, y)` gives the colour of each, y from the top row.
template <class Paint>
std::shared_ptr<engine::Texture> MakeTexture(int w, int h, Paint paint, std::string path = "memory") {
  auto pixels = std::make_shared<std::vector<std::uint8_t>>();
  pixels->reserve(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Pixel p = ToPixel(paint(x, y));
      pixels->insert(pixels->end(), {p.r, p.g, p.b, p.a});
    }
  auto texture = std::make_shared<engine::Texture>();
  texture->path = std::move(path);
  texture->width = w;
  texture->height = h;
  texture->pixels = pixels;
  return texture;
}

inline std::shared_ptr<engine::Sprite> WholeSprite(std::shared_ptr<engine::Texture> texture) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = texture->path;
  sprite->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  sprite->texture = std::move(texture);
  return sprite;
}

inline std::shared_ptr<engine::Sprite> ColourSprite(Color c, int size = 4) {
  return WholeSprite(MakeTexture(size, size, [c](int, int) { return c; }));
}

class RenderTest : public widgettest::WidgetTest {
protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    widgettest::WidgetTest::SetUp();
  }
  void TearDown() override {
    frame_.reset();
    widgettest::WidgetTest::TearDown();
  }

  // A fresh world and frame, for each case of a table.
  void Restart() {
    TearDown();
    SetUp();
  }
  // The frame, made on first use at the screen size.
  engine::OffscreenFrame& Frame() {
    if (!frame_) frame_ = std::make_unique<engine::OffscreenFrame>();
    return *frame_;
  }
  // Runs a frame (layout, updates) and draws it.
  engine::OffscreenFrame& Draw() {
    Frames(1);
    Frame().Render();
    return Frame();
  }
  Pixel At(Vector2 screen) {
    return Frame().PixelAt(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)));
  }

  std::unique_ptr<engine::OffscreenFrame> frame_;
};

}  // namespace rendertest
