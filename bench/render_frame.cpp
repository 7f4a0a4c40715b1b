// A synthetic frame drawn by the software renderer at 1080 × 1920: two 1080 × 960 pictures
// (one above the other), 200 small sprites over them (every fourth one turned, all sharing
// one texture, tinted) and 30 labels of Chinese and Latin text. Measured: the whole frame
// (frame step, draw list, drawing into the offscreen surface), the same frame's logic only
// (frame step and draw list, nothing drawn), and writing the frame as PNG. Run from the
// Release build: build/<tree>/bench/lumora_bench_render_frame

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/device/Device.h"
#include "platform/headless/OffscreenFrame.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace {

using engine::Node;
using engine::Vector2;

// Makes an opaque picture at four bytes a pixel: red rises from left to right, green from top to
// bottom, and blue alternates in a checkerboard of 16-pixel squares.
std::shared_ptr<engine::Sprite> MakeSprite(int w, int h, std::uint8_t seed) {
  auto pixels = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = pixels->data() + (static_cast<std::size_t>(y) * w + x) * 4;
      p[0] = static_cast<std::uint8_t>(x * 255 / w);
      p[1] = static_cast<std::uint8_t>(y * 255 / h);
      // The cast keeps the low eight bits: seed 40 alternates between 40 and 130, while seed 200
      // alternates between 200 and 34 (290 - 256).
      p[2] = static_cast<std::uint8_t>(seed + ((x / 16 + y / 16) % 2) * 90);
      p[3] = 255;
    }
  auto texture = std::make_shared<engine::Texture>();
  // The seed is the only thing that tells the paths apart, so each different picture needs its
  // own; the callers use 40, 120 and 200.
  texture->path = "bench" + std::to_string(seed);
  texture->width = w;
  texture->height = h;
  texture->pixels = pixels;
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = texture;
  sprite->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  return sprite;
}

Node* MakeRect(Node* parent, Vector2 center, Vector2 size) {
  Node* n = Node::Create("item", parent);
  n->rect().SetAnchoredPosition(center);
  n->rect().SetSizeDelta(size);
  return n;
}

// Builds the scene on the first call and hands back the same frame afterwards, so each benchmark
// can run alone or in any order. The frame is never deleted and lives until the process ends.
engine::OffscreenFrame& BuildFrame() {
  static engine::OffscreenFrame* frame = nullptr;
  if (frame) return *frame;
  engine::ResetHost();
  engine::Device::SetScreenSize(1080, 1920);
  Node* canvas = Node::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>();
  // Centred at 480 and -480 and each 960 high, the two pictures meet at 0 and span 1920 together.
  for (int i = 0; i < 2; ++i)
    MakeRect(canvas, {0, i == 0 ? 480.0f : -480.0f}, {1080, 960})
        ->AddComponent<engine::Image>()
        ->SetSprite(MakeSprite(1080, 960, static_cast<std::uint8_t>(40 + i * 80)));
  auto small = MakeSprite(64, 64, 200);
  for (int i = 0; i < 200; ++i) {
    // Scatters the sprites the same way on every run: i = 1 lands at (-363, -689). The multipliers
    // share no factor with 1000 or 1800, so no x or y repeats within the 200.
    float x = -500.0f + static_cast<float>((i * 137) % 1000), y = -900.0f + static_cast<float>((i * 211) % 1800);
    Node* n = MakeRect(canvas, {x, y}, {48, 48});
    // The angle follows the index: 4 gives 4 degrees, 92 gives 2, while 0 and 180 give none.
    if (i % 4 == 0) n->rect().SetLocalRotation(static_cast<float>(i % 90));
    auto* image = n->AddComponent<engine::Image>();
    image->SetSprite(small);
    // Five tints, with green going from 1 down to 0.6.
    image->SetColor({1, 1 - static_cast<float>(i % 5) * 0.1f, 1, 1});
  }
  for (int i = 0; i < 30; ++i) {
    Node* n = MakeRect(canvas, {0, -870.0f + 60.0f * static_cast<float>(i)}, {900, 50});
    auto* text = n->AddComponent<engine::Text>();
    // The number makes every label's string different, so no two labels show the same line.
    text->SetText(i % 2 ? "第" + std::to_string(i + 1) + "关 找不同" : "Level " + std::to_string(i + 1) + " - 10 differences");
    text->SetFontSize(36);
    text->SetColor({1, 1, 1, 1});
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
  }
  engine::Canvas::ForceUpdateCanvases();
  frame = new engine::OffscreenFrame();
  frame->Render();  // textures and text lines are made once, before timing
  return *frame;
}

void BM_SyntheticFrameSoftwareRenderer(benchmark::State& state) {
  engine::OffscreenFrame& frame = BuildFrame();
  for (auto _ : state) {
    engine::FrameLoop::StepFrame(1.0 / 60);
    frame.Render();
    benchmark::DoNotOptimize(frame.pixels());
  }
}
BENCHMARK(BM_SyntheticFrameSoftwareRenderer)->Unit(benchmark::kMillisecond);

// Steps the same scene without rendering it, so the gap to the benchmark above is roughly the cost
// of drawing.
void BM_SyntheticFrameLogicOnly(benchmark::State& state) {
  BuildFrame();
  for (auto _ : state) {
    engine::FrameLoop::StepFrame(1.0 / 60);
    benchmark::DoNotOptimize(engine::CanvasRenderer::CollectDrawList());
  }
}
BENCHMARK(BM_SyntheticFrameLogicOnly)->Unit(benchmark::kMillisecond);

void BM_ScreenshotPng(benchmark::State& state) {
  // Nothing is rendered in the loop: each pass writes the pixels left by the last Render, which
  // BuildFrame has called at least once.
  engine::OffscreenFrame& frame = BuildFrame();
  std::filesystem::path file = std::filesystem::temp_directory_path() / "lumora_bench_frame.png";
  for (auto _ : state)
    if (!frame.Screenshot(file)) state.SkipWithError("screenshot failed");
  // Removing a file that does not exist is no error here, so this also holds after a failed
  // screenshot.
  std::filesystem::remove(file);
}
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
