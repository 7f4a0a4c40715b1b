// The window draws a frame only when it would look different from the one on show, and a
// window of any shape keeps the whole design area on its screen, with bars beside it.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/core/Redraw.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/WindowRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/Text.h"

namespace rendertest {
namespace {

const Color kRed{1, 0, 0, 1};

class WindowRedrawTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    std::string error;
    ASSERT_TRUE(window.Open({"test", {360, 640}, true}, &error)) << error;
    ASSERT_TRUE(renderer.Open(window, /*softwareOnly=*/true, &error)) << error;
    window.Attach();
  }
  void TearDown() override {
    renderer.Close();
    window.Close();
    RenderTest::TearDown();
  }
  // Frames drawn into the window by the next `n` frames.
  std::uint64_t DrawnBy(int n) {
    std::uint64_t before = renderer.renderer()->framesDrawn();
    Frames(n);
    return renderer.renderer()->framesDrawn() - before;
  }
  // The window's pixel at a drawable position from its top-left, bars included.
  std::uint32_t WindowPixel(int x, int y) {
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer.target(), &view);
    SDL_RenderSetViewport(renderer.target(), nullptr);
    SDL_Rect r{x, y, 1, 1};
    std::uint32_t pixel = 0;
    EXPECT_EQ(SDL_RenderReadPixels(renderer.target(), &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0) << SDL_GetError();
    SDL_RenderSetViewport(renderer.target(), &view);
    return pixel & 0xffffffu;
  }
  void Resize(int w, int h) {
    SDL_SetWindowSize(window.handle(), w, h);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window.handle());
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = w;
    e.window.data2 = h;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  engine::SdlWindow window;
  engine::SdlWindowRenderer renderer;
};

TEST_F(WindowRedrawTest, AStillSceneIsDrawnOnceAndItsPixelsStay) {
  Node* canvas = MakeCanvas("canvas");
  MakeImage("picture", canvas, {0, 0}, {200, 200})->SetColor(kRed);
  EXPECT_EQ(DrawnBy(30), 1u);
  EXPECT_EQ(WindowPixel(180, 320), 0xff0000u) << "the frame on show is the last one drawn";
}

TEST_F(WindowRedrawTest, ARunningTweenIsDrawnEveryFrameAndStopsWithIt) {
  Node* canvas = MakeCanvas("canvas");
  Image* image = MakeImage("picture", canvas, {0, 0}, {200, 200});
  Frames(1);
  engine::DOScale(image->node(), 2.0f, 10.0 / 60.0);
  EXPECT_EQ(DrawnBy(10), 10u);
  Frames(2);  // the tween's last step
  EXPECT_EQ(DrawnBy(10), 0u);
}

// Each change is made once on a still scene: exactly one frame is drawn for it.
TEST_F(WindowRedrawTest, EachChangeOfWhatIsShownDrawsOneFrame) {
  struct Case {
    const char* what;
    std::function<void(Image*, engine::Text*)> change;
  };
  auto late = std::make_shared<engine::Texture>();
  const std::vector<Case> cases = {
      {"colour", [](Image* i, engine::Text*) { i->SetColor({0, 1, 0, 1}); }},
      {"position", [](Image* i, engine::Text*) { i->node()->rect().SetAnchoredPosition({10, 0}); }},
      {"hidden", [](Image* i, engine::Text*) { i->node()->SetActive(false); }},
      {"sprite", [](Image* i, engine::Text*) { i->SetSprite(ColourSprite({0, 0, 1, 1})); }},
      {"fill", [](Image* i, engine::Text*) {
         i->SetType(engine::ImageType::Filled);
         i->SetFillAmount(0.5f);
       }},
      {"text", [](Image*, engine::Text* t) { t->SetText("two"); }},
      {"alignment", [](Image*, engine::Text* t) { t->SetAlignment(engine::TextAnchor::LowerRight); }},
      {"a texture's pixels arriving",
       [late](Image*, engine::Text*) {
         auto loaded = MakeTexture(4, 4, [](int, int) { return Color{1, 1, 0, 1}; });
         late->width = 4;
         late->height = 4;
         late->pixels = loaded->pixels;
       }},
      {"a redraw asked for", [](Image*, engine::Text*) { engine::Redraw::Request(); }},
  };
  for (const Case& c : cases) {
    Restart();
    Node* canvas = MakeCanvas("canvas");
    Image* image = MakeImage("picture", canvas, {0, 0}, {200, 200});
    late->pixels.reset();
    auto pending = std::make_shared<engine::Sprite>();
    pending->rect = {0, 0, 4, 4};
    pending->texture = late;
    MakeImage("pending", canvas, {0, 300}, {100, 100})->SetSprite(pending);
    auto* text = MakeRect("label", canvas, {0, -300}, {400, 100})->AddComponent<engine::Text>();
    text->SetText("one");
    EXPECT_EQ(DrawnBy(5), 1u) << c.what;
    c.change(image, text);
    EXPECT_EQ(DrawnBy(5), 1u) << c.what;
  }
}

TEST_F(WindowRedrawTest, OffscreenFramesAlwaysDraw) {
  Node* canvas = MakeCanvas("canvas");
  MakeImage("picture", canvas, {0, 0}, {200, 200});
  engine::Renderer& offscreen = Frame().renderer();
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_EQ(offscreen.framesDrawn(), 3u);
}

// A landscape window: the screen is the design-shaped middle of it, and a play screen laid out
// for 1080 × 1920 (a bar along the top, two pictures, a button along the bottom) stays whole
// on it; the bars either side show the clear colour.
TEST_F(WindowRedrawTest, ALandscapeWindowKeepsTheWholeDesignAreaBetweenBars) {
  Resize(1000, 700);
  Frames(1);
  engine::WindowMetrics m = window.Metrics();
  if (m.drawable.width != 1000 || m.drawable.height != 700) GTEST_SKIP() << "the display cannot hold 1000 x 700";
  ASSERT_EQ(engine::Device::ScreenWidth(), 394);
  ASSERT_EQ(engine::Device::ScreenHeight(), 700);

  renderer.renderer()->SetClearColor({0, 0, 1, 1});
  Node* canvas = MakeCanvas("canvas");
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  scaler->SetMatchWidthOrHeight(0.5f);
  Image* bar = MakeImage("bar", canvas, {0, -100}, {0, 200});
  bar->node()->rect().SetAnchors({0, 1}, {1, 1});
  Image* top = MakeImage("top", canvas, {0, 380}, {1000, 700});
  Image* bottom = MakeImage("bottom", canvas, {0, -380}, {1000, 700});
  Image* hint = MakeImage("hint", canvas, {0, 90}, {160, 160});
  hint->node()->rect().SetAnchors({0.5f, 0}, {0.5f, 0});
  for (Image* i : {bar, top, bottom, hint}) i->SetColor(kRed);
  Frames(2);
  for (Image* i : {bar, top, bottom, hint}) {
    Vector2 corners[4];
    i->node()->rect().GetWorldCorners(corners);
    for (Vector2 c : corners) {
      EXPECT_GE(c.x, -0.5f) << i->node()->name();
      EXPECT_LE(c.x, 394.5f) << i->node()->name();
      EXPECT_GE(c.y, -0.5f) << i->node()->name();
      EXPECT_LE(c.y, 700.5f) << i->node()->name();
    }
  }
  // The bar stays above the top picture.
  Vector2 barCorners[4], topCorners[4];
  bar->node()->rect().GetWorldCorners(barCorners);
  top->node()->rect().GetWorldCorners(topCorners);
  EXPECT_GE(barCorners[0].y, topCorners[1].y - 0.5f);

  // Bars of the clear colour, the pictures in the middle.
  EXPECT_EQ(WindowPixel(100, 350), 0x0000ffu);
  EXPECT_EQ(WindowPixel(900, 350), 0x0000ffu);
  EXPECT_EQ(WindowPixel(500, 200), 0xff0000u);
  // Taps in the middle reach the screen where they are; taps in a bar fall outside it.
  Vector2 middle = m.ToScreen(500, 200);
  EXPECT_FLOAT_EQ(middle.x, 500 - 303);
  EXPECT_FLOAT_EQ(middle.y, 500);
  EXPECT_LT(m.ToScreen(100, 350).x, 0);
}

}  // namespace
}  // namespace rendertest
