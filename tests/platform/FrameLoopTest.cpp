/*
 * Checks the frame loop and the services driven by it: phase order, handler changes, time, the
 * manual clock, pausing and quitting. Most tests step headless frames of a chosen length, so time
 * moves by exact amounts without waiting. Only the last one enters the real-time loop, which runs
 * until a handler asks it to quit. Handlers, time and clock are process-wide state, which is why
 * the tests share the host fixture.
 */
#include "platform/core/FrameLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/core/Clock.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"
#include "platform/core/Timer.h"

using engine::FrameLoop;
using engine::FramePhase;
using engine::Time;

namespace {

class FrameLoopTest : public testsupport::HostTest {};

TEST_F(FrameLoopTest, PhasesRunInFrameOrderWithTheBuiltInWorkInPlace) {
  std::vector<std::string> order;
  // Walks the enumeration by number, which needs the phases to be contiguous from 0 with Count
  // last. A new phase gets a recorder by itself, but must also be added to the expected list.
  for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p) {
    auto phase = static_cast<FramePhase>(p);
    FrameLoop::AddHandler(phase, "record", [&order, phase] { order.push_back(engine::FramePhaseName(phase)); });
  }
  // Built-in work shows up where it belongs: the queue before updates, timers before
  // sequences, end-of-frame waits after the layout pass.
  engine::MainThread::Post([&] { order.push_back("queued work"); });
  // A delay of zero does not fire inside Register; it waits for the Timers phase of the next
  // frame.
  engine::Timer::Register(0, [&] { order.push_back("timer"); });
  // The coroutine reaches its captures through this lambda object, so the lambda must stay alive
  // until the sequence has ended. Calling a temporary lambda here would leave it with dangling
  // references.
  auto seq = [&]() -> engine::Sequence {
    co_await engine::NextFrame();
    order.push_back("sequence");
    co_await engine::EndOfFrame();
    order.push_back("end of frame");
  };
  engine::Sequences::Start(engine::AppOwner(), seq());
  FrameLoop::StepFrame(0.016);
  // Each phase's name comes after its built-in work, as handlers run once that work is done:
  // "timer" stands before "Timers", for example. The 14 phase names and 4 built-in entries make
  // 18.
  std::vector<std::string> expected = {"Poll",     "Input",     "queued work", "MainThread", "Update",
                                       "timer",    "Timers",    "sequence",    "Sequences",  "Tweens",
                                       "Animators", "LateUpdate", "SceneSwitch", "Layout",    "end of frame",
                                       "EndOfFrame", "Destroy",  "Render"};
  EXPECT_EQ(order, expected);
}

TEST_F(FrameLoopTest, HandlersAddedOrRemovedDuringAFrameTakeEffectNextFrame) {
  int late = 0, removedRuns = 0;
  // Captured by reference because the adder is registered first; the id is filled in before any
  // frame runs the adder.
  int removedId = 0;
  FrameLoop::AddHandler(FramePhase::Update, "adder", [&] {
    static bool added = false;
    if (!added) {
      added = true;
      FrameLoop::AddHandler(FramePhase::Update, "late", [&] { ++late; });
      FrameLoop::RemoveHandler(removedId);
    }
  });
  removedId = FrameLoop::AddHandler(FramePhase::Update, "removed", [&] { ++removedRuns; });
  Frames(1);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(removedRuns, 0);  // removed before its turn in the same pass
  Frames(2);
  // The handler was added during frame 1 and skipped there, then ran in frames 2 and 3. Removal
  // differs: it already counts within the pass that is running.
  EXPECT_EQ(late, 2);
  EXPECT_EQ(removedRuns, 0);
}

TEST_F(FrameLoopTest, AThrowingHandlerIsLoggedAndTheFrameGoesOn) {
  engine::LogCapture log;
  int after = 0;
  FrameLoop::AddHandler(FramePhase::Update, "broken view", [] { throw std::logic_error("boom"); });
  FrameLoop::AddHandler(FramePhase::Update, "next", [&] { ++after; });
  FrameLoop::AddHandler(FramePhase::Render, "render", [&] { ++after; });
  Frames(3);
  // Two healthy handlers over three frames make 6, one of them in the same phase as the broken one
  // and one in a later phase. The broken handler stays registered, hence three log lines.
  EXPECT_EQ(after, 6);
  EXPECT_EQ(log.Count("broken view: std::logic_error: boom"), 3u);
}

TEST_F(FrameLoopTest, TimeScaleChangesScaledTimeOnly) {
  Frames(10, 0.1);
  EXPECT_NEAR(Time::time(), 1.0, 1e-9);
  Time::SetTimeScale(0.5);
  Frames(10, 0.1);
  // Ten frames of 0.1 at half scale add 0.5 to the 1.0 already there, while real time adds the
  // full 1.0 and reaches 2.0.
  EXPECT_NEAR(Time::time(), 1.5, 1e-9);
  EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-9);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1, 1e-9);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-9);
  Time::SetTimeScale(0);
  Frames(10, 0.1);
  EXPECT_NEAR(Time::time(), 1.5, 1e-9);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 3.0, 1e-9);
  // Frames are counted even while the scale is 0 and scaled time stands still.
  EXPECT_EQ(Time::frameCount(), 30);
  Time::MarkLevelLoaded();
  Time::SetTimeScale(1);
  Frames(5, 0.1);
  // Only the five frames since the mark count, 5 x 0.1, not the 1.5 seconds that came before it.
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5, 1e-9);
}

TEST_F(FrameLoopTest, AManualClockAdvancesWithHeadlessFrames) {
  auto start = engine::Clock::UtcNowMilliseconds();
  Frames(60, 0.5);
  // 60 frames of 0.5 s are 30 s, or 30000 ms, though the test itself takes far less.
  EXPECT_EQ(engine::Clock::UtcNowMilliseconds() - start, 30000);
}

// Frames of a third, a sixtieth or a seventh of a second are not whole milliseconds: the
// clock and the frame times must not lose the rest frame after frame.
TEST_F(FrameLoopTest, LongRunsOfFixedFramesKeepExactTime) {
  struct Case {
    int fps, frames;
  };
  for (const Case c : {Case{30, 3000}, Case{60, 6000}, Case{7, 700}, Case{30, 30 * 3600}}) {
    // Each case needs time to start at zero again, since the checks below compare totals and not
    // differences.
    engine::ResetHost();
    engine::Clock::SetUtcMilliseconds(testsupport::kTestEpochMs);
    const double seconds = static_cast<double>(c.frames) / c.fps;
    Frames(c.frames, 1.0 / c.fps);
    // At 7 frames a second a frame lasts 142.857 ms. Cutting each to 142 would lose about 600 ms
    // over 700 frames, where the clock must show exactly 100000.
    EXPECT_EQ(engine::Clock::UtcNowMilliseconds() - testsupport::kTestEpochMs, std::llround(seconds * 1000)) << c.fps;
    // Compared for equality, not nearness, so even the rounding error of adding 1.0 / fps again
    // and again would show.
    EXPECT_EQ(Time::realtimeSinceStartup(), seconds) << c.fps;
    EXPECT_EQ(Time::time(), seconds) << c.fps;
    EXPECT_EQ(Time::unscaledTime(), seconds) << c.fps;
  }
  // Within a run the clock shows the whole milliseconds passed: 33, 66, 100 after three frames.
  engine::Clock::SetUtcMilliseconds(testsupport::kTestEpochMs);
  std::vector<std::int64_t> readings;
  for (int i = 0; i < 3; ++i) {
    // Two frames make 66.67 ms and read as 66, so the reading is cut, not rounded. The third reads
    // 100 and not 99, so the cut part is kept for later.
    Frames(1, 1.0 / 30);
    readings.push_back(engine::Clock::UtcNowMilliseconds() - testsupport::kTestEpochMs);
  }
  EXPECT_EQ(readings, (std::vector<std::int64_t>{33, 66, 100}));
}

TEST_F(FrameLoopTest, QuitHandlersRunOnceInOrderAndPauseHandlersOnChange) {
  std::vector<std::string> events;
  FrameLoop::AddQuitHandler([&] { events.push_back("save"); });
  FrameLoop::AddQuitHandler([&] { events.push_back("close"); });
  FrameLoop::AddPauseHandler([&](bool paused) { events.push_back(paused ? "paused" : "resumed"); });
  FrameLoop::SetApplicationPaused(true);
  // Pausing while already paused is no change and must add no event.
  FrameLoop::SetApplicationPaused(true);
  FrameLoop::SetApplicationPaused(false);
  EXPECT_FALSE(FrameLoop::IsQuitting());
  FrameLoop::RunQuitHandlers();
  // A second run must not save or close again.
  FrameLoop::RunQuitHandlers();
  EXPECT_TRUE(FrameLoop::IsQuitting());
  EXPECT_EQ(events, (std::vector<std::string>{"paused", "resumed", "save", "close"}));
}

TEST_F(FrameLoopTest, RealTimeLoopRunsUntilQuitAndRunsTheQuitHandlers) {
  // A high rate keeps this real-time test short: five frames at 200 a second take about 25 ms.
  FrameLoop::SetTargetFrameRate(200);
  int frames = 0;
  bool saved = false;
  FrameLoop::AddHandler(FramePhase::Update, "count", [&] {
    // The request does not cut the loop off in mid-frame; frame 5 is completed and counted, and no
    // sixth begins. The 3 comes back as Run's result.
    if (++frames == 5) FrameLoop::RequestQuit(3);
  });
  FrameLoop::AddQuitHandler([&] { saved = true; });
  EXPECT_EQ(FrameLoop::Run(), 3);
  EXPECT_EQ(frames, 5);
  EXPECT_TRUE(saved);
  EXPECT_EQ(Time::frameCount(), 5);
}

}  // namespace
