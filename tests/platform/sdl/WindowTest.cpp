// The phone-shaped window: its size for a display, window points to screen pixels, the
// engine's screen following the drawable, and window events reaching the frame loop.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/core/FrameLoop.h"
#include "platform/device/Device.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/WindowLayout.h"

namespace {

using engine::WindowMetrics;
using engine::WindowSize;

TEST(WindowLayoutTest, FitsThePreferredSizeToTheDisplayKeepingItsShape) {
  struct Case {
    WindowSize preferred, bounds, expected;
  };
  const std::vector<Case> cases = {
      {{540, 960}, {0, 0}, {540, 960}},          // no display bounds known
      {{540, 960}, {1920, 1040}, {540, 960}},    // fits as it is
      {{540, 960}, {1366, 720}, {405, 720}},     // too tall: height limits
      {{540, 960}, {300, 2000}, {300, 533}},     // too wide: width limits
      {{1080, 1920}, {2560, 1400}, {787, 1400}}, // the design size shrinks the same way
      {{0, 0}, {0, 0}, {1, 1}},
  };
  for (const auto& c : cases) {
    WindowSize got = engine::FitWindowSize(c.preferred, c.bounds);
    EXPECT_EQ(got, c.expected) << c.preferred.width << "x" << c.preferred.height << " in " << c.bounds.width << "x"
                               << c.bounds.height << " gave " << got.width << "x" << got.height;
  }
}

// Window points count down from the top and screen pixels count up from the bottom, so y is scaled
// and then flipped. On the high-density window the scale is 2, and (100, 200) becomes x 200 and y
// 1920 - 400 = 1520.
TEST(WindowLayoutTest, MapsWindowPointsToScreenPixelsWithYUp) {
  WindowMetrics hiDpi{{540, 960}, {1080, 1920}};
  WindowMetrics plain{{540, 960}, {540, 960}};
  struct Case {
    WindowMetrics metrics;
    float x, y;
    engine::Vector2 expected;
  };
  const std::vector<Case> cases = {
      {hiDpi, 0, 0, {0, 1920}},      {hiDpi, 540, 960, {1080, 0}}, {hiDpi, 270, 480, {540, 960}},
      {hiDpi, 100, 200, {200, 1520}}, {plain, 100, 200, {100, 760}},
  };
  for (const auto& c : cases) {
    engine::Vector2 got = c.metrics.ToScreen(c.x, c.y);
    EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.x << "," << c.y;
  }
  // Normalised positions also start at the top-left: 0.25 of 1080 is 270, and 0.75 of the way down
  // 1920 leaves 480 above the bottom.
  engine::Vector2 touch = hiDpi.NormalizedToScreen(0.25f, 0.75f);
  EXPECT_FLOAT_EQ(touch.x, 270);
  EXPECT_FLOAT_EQ(touch.y, 480);
}

// The screen is the largest design-shaped rectangle of the drawable, centred; the rest are bars.
TEST(WindowLayoutTest, TheScreenIsTheDesignShapedMiddleOfTheDrawable) {
  // At 1000 × 700 the height limits the screen: 700 × 540 / 960 is 393.75, expected as 394, and
  // the remaining 606 pixels split into bars of 303. Unlike FitWindowSize this rounds to nearest,
  // as 607.5 becoming 608 shows. An empty drawable gives an empty rectangle.
  struct Case {
    WindowSize drawable;
    engine::PixelRect expected;
  };
  const std::vector<Case> cases = {
      {{540, 960}, {0, 0, 540, 960}},       // the design's shape: all of it
      {{1080, 1920}, {0, 0, 1080, 1920}},
      {{1000, 700}, {303, 0, 394, 700}},    // landscape: bars left and right
      {{1920, 1080}, {656, 0, 608, 1080}},
      {{540, 1200}, {0, 120, 540, 960}},    // taller than the design: bars above and below
      {{700, 700}, {153, 0, 394, 700}},
      {{1, 1}, {0, 0, 1, 1}},
      {{0, 0}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    engine::PixelRect got = engine::DesignViewport(c.drawable);
    EXPECT_EQ(got, c.expected) << c.drawable.width << "x" << c.drawable.height << " gave " << got.x << "," << got.y
                               << " " << got.width << "x" << got.height;
  }
}

// Window points map into the screen rectangle; points in the bars fall outside the screen.
TEST(WindowLayoutTest, PointsOfAWindowWithBarsMapIntoTheScreen) {
  WindowMetrics landscape{{1000, 700}, {1000, 700}};
  WindowMetrics hiDpiTall{{270, 600}, {540, 1200}};  // screen 540 x 960 from y 120 of the drawable
  struct Case {
    WindowMetrics metrics;
    float x, y;
    engine::Vector2 expected;
  };
  // The bar offset is taken off after scaling to drawable pixels. In the tall window, point (135,
  // 20) is pixel (270, 40), which is 80 above the screen's top edge at 120, so y is 960 + 80 =
  // 1040. Results are not clamped, which is how a tap in a bar can be told from one on the screen.
  const std::vector<Case> cases = {
      {landscape, 303, 0, {0, 700}},    {landscape, 697, 700, {394, 0}}, {landscape, 500, 350, {197, 350}},
      {landscape, 100, 350, {-203, 350}}, {hiDpiTall, 0, 60, {0, 960}},  {hiDpiTall, 135, 300, {270, 480}},
      {hiDpiTall, 270, 540, {540, 0}},  {hiDpiTall, 135, 20, {270, 1040}},
  };
  for (const auto& c : cases) {
    engine::Vector2 got = c.metrics.ToScreen(c.x, c.y);
    EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.x << "," << c.y;
  }
  // The fractions are of the whole window, bars included: 0.5 of 1000 is 500, less the left bar of
  // 303 gives 197.
  engine::Vector2 touch = landscape.NormalizedToScreen(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(touch.x, 197);
  EXPECT_FLOAT_EQ(touch.y, 350);
}

// Opens a window of the default size for each test without attaching it. Tests therefore call
// PollEvents() themselves to have pushed events handled, or attach the window first and let frames
// do it.
class WindowTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    ASSERT_TRUE(window.Open({"test", engine::kDefaultWindowSize, true}, &error)) << error;
    // Left in the queue, these events would be handled along with the first one a test pushes.
    window.PollEvents();  // what opening the window queued
  }
  void TearDown() override {
    window.Close();
    HostTest::TearDown();
  }
  // Queues an event addressed to this window by its SDL id. SDL_PushEvent returns 1 only when the
  // event was queued; 0 means it was filtered out and a negative value is an error. A failed
  // assertion here leaves this helper only, and the calling test goes on.
  void PushWindowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window.handle());
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  engine::SdlWindow window;
};

TEST_F(WindowTest, OpensPortraitAndTheScreenIsTheDrawable) {
  // The default size shrunk to the offscreen display, as on any display too small for it.
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  WindowMetrics m = window.Metrics();
  EXPECT_EQ(m.window, engine::FitWindowSize(engine::kDefaultWindowSize, {usable.w, usable.h}));
  // Width and height are whole pixels after shrinking, so the ratio can only be close to 540 /
  // 960.
  EXPECT_NEAR(static_cast<double>(m.window.width) / m.window.height, 540.0 / 960.0, 0.005);
  EXPECT_GT(m.drawable.height, m.drawable.width);
  // The screen equals the whole drawable because a window this close to the design's shape leaves
  // no bars.
  EXPECT_EQ(engine::Device::ScreenWidth(), m.drawable.width);
  EXPECT_EQ(engine::Device::ScreenHeight(), m.drawable.height);
  EXPECT_TRUE(SDL_GetWindowFlags(window.handle()) & SDL_WINDOW_RESIZABLE);
  EXPECT_TRUE(SDL_GetWindowFlags(window.handle()) & SDL_WINDOW_ALLOW_HIGHDPI);
}

TEST_F(WindowTest, TheScreenFollowsAResize) {
  SDL_SetWindowSize(window.handle(), 360, 640);
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 360, 640);
  // The new size is checked only after this call, which is what handles the queued size event.
  window.PollEvents();
  EXPECT_EQ(engine::Device::ScreenWidth(), 360);
  EXPECT_EQ(engine::Device::ScreenHeight(), 640);
  // Turned landscape, the screen keeps the design's shape at the window's height.
  SDL_SetWindowSize(window.handle(), 640, 360);
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 360);
  window.PollEvents();
  // 360 × 540 / 960 is 202.5, rounded to 203; the rest of the 640 pixels of width are bars.
  EXPECT_EQ(engine::Device::ScreenWidth(), 203);
  EXPECT_EQ(engine::Device::ScreenHeight(), 360);
}

TEST_F(WindowTest, ClosingTheWindowOrQuittingStopsTheLoop) {
  for (bool viaQuitEvent : {false, true}) {
    // Clears the quit request left by the previous round, without which the second case would pass
    // before its event was handled.
    engine::FrameLoop::Reset();
    ASSERT_FALSE(engine::FrameLoop::QuitRequested());
    if (viaQuitEvent) {
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    } else {
      PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    }
    window.PollEvents();
    EXPECT_TRUE(engine::FrameLoop::QuitRequested()) << (viaQuitEvent ? "SDL_QUIT" : "window close");
  }
}

// Minimising and losing focus are separate reasons to pause, and the application resumes only when
// neither holds. Regaining focus while minimised therefore changes nothing, and RESTORED ends the
// pause.
TEST_F(WindowTest, FocusLossAndMinimisingPauseTheApplication) {
  std::vector<bool> calls;
  engine::FrameLoop::AddPauseHandler([&](bool paused) { calls.push_back(paused); });
  struct Step {
    Uint8 event;
    bool paused;
  };
  const std::vector<Step> steps = {
      {SDL_WINDOWEVENT_FOCUS_LOST, true},   {SDL_WINDOWEVENT_FOCUS_GAINED, false},
      {SDL_WINDOWEVENT_MINIMIZED, true},    {SDL_WINDOWEVENT_FOCUS_GAINED, true},  // still minimised
      {SDL_WINDOWEVENT_RESTORED, false},
  };
  for (const auto& step : steps) {
    PushWindowEvent(step.event);
    window.PollEvents();
    EXPECT_EQ(engine::FrameLoop::IsApplicationPaused(), step.paused) << int(step.event);
  }
  // Five events give four calls, because the handler runs only when the paused state changes and
  // the fourth event leaves it paused.
  EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false}));
}

// Each attached frame polls events before it presents, so an event pushed between frames already
// affects the next one. Both minimised frames are skipped for that reason.
TEST_F(WindowTest, AttachedItPollsAndPresentsEveryFrame) {
  int presented = 0;
  window.SetPresenter([&] { ++presented; });
  window.Attach();
  Frames(3);
  EXPECT_EQ(presented, 3);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Frames(2);
  EXPECT_EQ(presented, 3) << "nothing is drawn while minimised";
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  Frames(1);
  EXPECT_EQ(presented, 4);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  // A close request does not cancel the frame that handles it: this frame still presents and
  // brings the count from 4 to 5.
  Frames(1);
  EXPECT_TRUE(engine::FrameLoop::QuitRequested());
  window.Detach();
  Frames(2);
  // The count is 3 + 1 + 1; the two frames run after Detach() add nothing.
  EXPECT_EQ(presented, 5);
}

TEST_F(WindowTest, RunDrivesTheWindowUntilQuit) {
  int frames = 0;
  window.SetPresenter([&] {
    // Quitting from inside the presenter lets the current frame finish and starts no other, so the
    // count stops at exactly 5 and Run returns 0.
    if (++frames == 5) engine::Device::Quit();
  });
  window.Attach();
  engine::Device::SetTargetFrameRate(120);
  EXPECT_EQ(engine::FrameLoop::Run(), 0);
  EXPECT_EQ(frames, 5);
}

}  // namespace
