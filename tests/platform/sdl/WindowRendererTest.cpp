// The window's renderer: every render phase draws the frame into the window and shows it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "TestHost.h"
#include "platform/device/Device.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/WindowRenderer.h"

namespace {

// Opens a 360 × 640 window with a software renderer on it for each test, then attaches the window
// so that Frames() runs its polling and presenting. Tests set a clear colour, run a frame and read
// pixels back. The renderer is opened after the window and closed before it, because an SDL
// renderer belongs to its window.
class WindowRendererTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    // SDL reads this variable when its video subsystem starts, so it is set before the window
    // opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    ASSERT_TRUE(window.Open({"test", {360, 640}, true}, &error)) << error;
    ASSERT_TRUE(renderer.Open(window, /*softwareOnly=*/true, &error)) << error;
    window.Attach();
  }
  void TearDown() override {
    renderer.Close();
    window.Close();
    HostTest::TearDown();
  }
  std::uint32_t PixelAt(int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    std::uint32_t pixel = 0;
    // ARGB8888 is a packed 32-bit format, so the value compares directly with constants such as
    // 0xffff0000 for opaque red, whatever the byte order. The pitch of 4 is one pixel's row.
    EXPECT_EQ(SDL_RenderReadPixels(renderer.target(), &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0) << SDL_GetError();
    return pixel;
  }

  engine::SdlWindow window;
  engine::SdlWindowRenderer renderer;
};

TEST_F(WindowRendererTest, EachFrameIsDrawnOnTheWholeDrawable) {
  int w = 0, h = 0;
  ASSERT_EQ(SDL_GetRendererOutputSize(renderer.target(), &w, &h), 0);
  EXPECT_EQ(w, engine::Device::ScreenWidth());
  EXPECT_EQ(h, engine::Device::ScreenHeight());
  for (auto [colour, argb] :
       {std::pair{engine::Color(1, 0, 0, 1), 0xffff0000u}, std::pair{engine::Color(0, 0, 1, 1), 0xff0000ffu}}) {
    renderer.renderer()->SetClearColor(colour);
    Frames(1);
    EXPECT_EQ(PixelAt(0, 0), argb);
    // Opposite corners together show that the clear reached the full output; 360 × 640 has the
    // design's 9:16 shape, so there are no bars.
    EXPECT_EQ(PixelAt(w - 1, h - 1), argb);
  }
}

TEST_F(WindowRendererTest, ClosedItPresentsNoMore) {
  renderer.renderer()->SetClearColor(engine::Color(0, 1, 0, 1));
  Frames(1);
  renderer.Close();
  EXPECT_FALSE(renderer.isOpen());
  Frames(2);  // the window's render step has nothing to call
  std::string error;
  // The window stayed open and attached, so reopening the renderer alone must be enough for frames
  // to reach it again.
  ASSERT_TRUE(renderer.Open(window, true, &error)) << error;
  EXPECT_FALSE(renderer.accelerated());
  renderer.renderer()->SetClearColor(engine::Color(1, 1, 1, 1));
  Frames(1);
  EXPECT_EQ(PixelAt(10, 10), 0xffffffffu);
}

}  // namespace
