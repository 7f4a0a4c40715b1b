/*
 * Registers timers, steps frames of a chosen length by hand and counts the callbacks in local
 * variables captured by reference. Elapsed time grows by each frame's step, so every expected
 * count follows from the number of frames times their length. Besides plain completion, the tests
 * cover how a timer ends early: by a cancel, by the death of its owner or by a host reset.
 * Callbacks also register, cancel and throw in the middle of a frame, which the timer list has to
 * survive.
 */
#include "platform/core/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "TestHost.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using engine::Timer;

namespace {

class TimerTest : public testsupport::HostTest {};

TEST_F(TimerTest, CompletesOnceWhenTheElapsedTimeReachesTheDuration) {
  int completed = 0;
  std::vector<double> updates;
  auto t = Timer::Register(0.5, [&] { ++completed; }, [&](double e) { updates.push_back(e); });
  // Four frames give 0.4 of 0.5 s, a ratio of 0.8; the fifth reaches the duration.
  Frames(4, 0.1);
  EXPECT_EQ(completed, 0);
  EXPECT_NEAR(t->GetTimeElapsed(), 0.4, 1e-9);
  EXPECT_NEAR(t->GetRatioComplete(), 0.8, 1e-9);
  Frames(1, 0.1);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(t->isCompleted());
  EXPECT_TRUE(t->isDone());
  Frames(5, 0.1);
  EXPECT_EQ(completed, 1);
  // One update per frame, the completing frame included; the five frames after completion add
  // none.
  ASSERT_EQ(updates.size(), 5u);
  EXPECT_NEAR(updates.front(), 0.1, 1e-9);
  EXPECT_NEAR(updates.back(), 0.5, 1e-9);
  EXPECT_EQ(Timer::ActiveCount(), 0u);
}

TEST_F(TimerTest, ALoopedTimerStartsAgainFromZero) {
  int ticks = 0;
  auto t = Timer::Register(1.0, [&] { ++ticks; }, {}, /*isLooped=*/true);
  // 3.5 s holds three full rounds of 1 s and leaves 0.5 s of the fourth. Steps of 0.25 are exact
  // in binary, so no round slips by a frame.
  Run(3.5, 0.25);
  EXPECT_EQ(ticks, 3);
  EXPECT_NEAR(t->GetTimeElapsed(), 0.5, 1e-9);
  EXPECT_FALSE(t->isDone());
  t->Cancel();
  Run(2, 0.25);
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(t->isCancelled());
}

TEST_F(TimerTest, PauseFreezesTheElapsedTimeAndResumeGoesOn) {
  int completed = 0;
  auto t = Timer::Register(1.0, [&] { ++completed; });
  Run(0.5, 0.1);
  t->Pause();
  Run(5, 0.1);
  EXPECT_EQ(completed, 0);
  EXPECT_NEAR(t->GetTimeElapsed(), 0.5, 1e-6);
  t->Resume();
  Run(0.5, 0.1);
  EXPECT_EQ(completed, 1);
}

TEST_F(TimerTest, RealTimeTimersIgnoreTheTimeScale) {
  int scaled = 0, real = 0;
  // The returned pointer is dropped: a registered timer keeps running without anyone holding it.
  Timer::Register(1.0, [&] { ++scaled; });
  Timer::Register(1.0, [&] { ++real; }, {}, false, /*useRealTime=*/true);
  engine::Time::SetTimeScale(0);
  Run(2, 0.1);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
  engine::Time::SetTimeScale(2);
  // 0.5 s of frames at scale 2 is 1 s of scaled time, just enough for the first timer, which
  // gained nothing at scale 0.
  Run(0.5, 0.1);
  EXPECT_EQ(scaled, 1);
}

TEST_F(TimerTest, ATimerWhoseOwnerIsGoneNeverCallsBack) {
  int calls = 0;
  auto owner = std::make_unique<engine::Owner>();
  auto t = engine::TimerExtensions::AttachTimer(*owner, 0.2, [&] { ++calls; }, [&](double) { ++calls; });
  Frames(2, 0.05);
  EXPECT_EQ(calls, 2);  // two updates
  owner.reset();
  EXPECT_TRUE(t->isDone());
  EXPECT_TRUE(t->isOwnerDestroyed());
  Run(1, 0.05);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Timer::ActiveCount(), 0u);
}

TEST_F(TimerTest, AnUpdateThatKillsItsOwnerStopsTheCompletion) {
  auto owner = std::make_unique<engine::Owner>();
  bool completed = false;
  // The first frame reaches the duration, so the update and the completion are due together. The
  // owner must therefore be checked again between the two calls.
  engine::TimerExtensions::AttachTimer(*owner, 0.1, [&] { completed = true; }, [&](double) { owner.reset(); });
  Run(1, 0.1);
  EXPECT_FALSE(completed);
}

TEST_F(TimerTest, ATimerRegisteredDuringAFrameCountsFromThatFrame) {
  Timer::Ptr inner;
  int completed = 0;
  engine::FrameLoop::AddHandler(engine::FramePhase::Update, "register", [&] {
    if (!inner) inner = Timer::Register(0.3, [&] { ++completed; });
  });
  // The frame that registers the timer adds nothing to it. The next three bring 0.1, 0.2 and 0.3
  // s, so it completes on the fourth frame overall.
  Frames(1, 0.1);
  ASSERT_TRUE(inner);
  EXPECT_NEAR(inner->GetTimeElapsed(), 0.0, 1e-9);
  Frames(2, 0.1);
  EXPECT_EQ(completed, 0);
  Frames(1, 0.1);
  EXPECT_EQ(completed, 1);
}

TEST_F(TimerTest, CallbacksMayRegisterAndCancelTimers) {
  std::vector<int> order;
  Timer::Ptr second;
  Timer::Ptr first = Timer::Register(0.1, [&] {
    order.push_back(1);
    second = Timer::Register(0.1, [&] { order.push_back(2); });
    first->Cancel();  // cancelling a timer from its own completion is harmless
  });
  Timer::Ptr victim;
  // Both timers are due in the same 0.1 s frame. This one was registered first and runs first, so
  // its cancel must still stop the victim's turn later in that frame; otherwise 99 would appear in
  // the order.
  Timer::Register(0.05, [&] { victim->Cancel(); });
  victim = Timer::Register(0.1, [&] { order.push_back(99); });
  Run(1, 0.1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(TimerTest, AThrowingCallbackIsLoggedAndOtherTimersRun) {
  engine::LogCapture log;
  int other = 0;
  Timer::Register(0.1, [] { throw std::runtime_error("tick failed"); });
  // Registered after the throwing timer, so it only runs if the exception is caught per timer and
  // not around the whole pass.
  Timer::Register(0.1, [&] { ++other; });
  Run(0.5, 0.1);
  EXPECT_EQ(other, 1);
  EXPECT_TRUE(log.Contains("timer completion: std::runtime_error: tick failed"));
}

TEST_F(TimerTest, CancelAllAndPauseAll) {
  int calls = 0;
  auto a = Timer::Register(0.1, [&] { ++calls; }, {}, true);
  auto b = Timer::Register(0.1, [&] { ++calls; }, {}, true);
  Timer::PauseAllRegisteredTimers();
  Run(1, 0.1);
  EXPECT_EQ(calls, 0);
  Timer::ResumeAllRegisteredTimers();
  // A single 0.1 s frame: each looped timer ticks once, and the paused second counts for nothing.
  Run(0.1, 0.1);
  EXPECT_EQ(calls, 2);
  Timer::CancelAllRegisteredTimers();
  Run(1, 0.1);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(a->isCancelled());
  EXPECT_TRUE(b->isCancelled());
}

TEST_F(TimerTest, AHostResetEndsTimersBoundToTheApplication) {
  int calls = 0;
  // No owner is named, so the timer belongs to the application and ends when the host is reset.
  auto t = Timer::Register(0.1, [&] { ++calls; });
  engine::ResetHost();
  EXPECT_TRUE(t->isDone());
  Run(1, 0.1);
  EXPECT_EQ(calls, 0);
}

}  // namespace
