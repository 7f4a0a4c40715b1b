/*
 * Exercises coroutine sequences: how they start, wait, nest, fail and get stopped, with time moved
 * by hand through Frames and Run. A test passes a suspended body and an owner to Sequences::Start,
 * which runs the body to its first wait inside the call. Later frames resume it until it ends, is
 * stopped or loses its owner. The bodies are lambdas that capture by reference, and a coroutine
 * reads its captures through the lambda object, so both the lambda and the locals it uses must
 * outlive the sequence.
 */
#include "platform/core/Sequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using engine::Sequence;
using engine::Sequences;

namespace {

class SequenceTest : public testsupport::HostTest {
protected:
  std::vector<std::string> steps;
};

// Records when the frame of a sequence is destroyed.
struct Sentinel {
  // Must point to a flag that outlives the coroutine, since the destructor writes through it.
  bool* destroyed;
  ~Sentinel() { *destroyed = true; }
};

TEST_F(SequenceTest, RunsAtOnceToTheFirstWaitThenAFrameAtATime) {
  auto seq = [&]() -> Sequence {
    steps.push_back("start@" + std::to_string(engine::Time::frameCount()));
    co_await engine::NextFrame();
    steps.push_back("next@" + std::to_string(engine::Time::frameCount()));
    co_await engine::NextFrame();
    steps.push_back("last@" + std::to_string(engine::Time::frameCount()));
  };
  auto h = Sequences::Start(engine::AppOwner(), seq());
  EXPECT_EQ(steps, (std::vector<std::string>{"start@0"}));
  Frames(5);
  // The first entry has frame 0 because it was written inside Start. Each NextFrame then costs
  // exactly one frame, and the three spare frames add nothing.
  EXPECT_EQ(steps, (std::vector<std::string>{"start@0", "next@1", "last@2"}));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(Sequences::RunningCount(), 0u);
}

TEST_F(SequenceTest, ScaledSecondsStopWithTheTimeScaleAndRealSecondsDoNot) {
  bool scaledDone = false, realDone = false;
  auto scaled = [&]() -> Sequence {
    co_await engine::WaitSeconds(1.0);
    scaledDone = true;
  };
  auto real = [&]() -> Sequence {
    co_await engine::WaitRealSeconds(1.0);
    realDone = true;
  };
  Sequences::Start(engine::AppOwner(), scaled());
  Sequences::Start(engine::AppOwner(), real());
  engine::Time::SetTimeScale(0);
  // Three seconds pass in steps of 0.1, enough for the real wait, while a time scale of 0 adds
  // nothing to the scaled one.
  Run(3, 0.1);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(realDone);
  engine::Time::SetTimeScale(1);
  // Stops one step short of the full second. The next 0.1 completes it, which shows that the time
  // spent at scale 0 did not count.
  Run(0.9, 0.1);
  EXPECT_FALSE(scaledDone);
  Run(0.1, 0.1);
  EXPECT_TRUE(scaledDone);
}

TEST_F(SequenceTest, WaitsOnAFlagAndGoesOnAtOnceWhenItAlreadyHolds) {
  bool flag = false;
  int phase = 0;
  auto seq = [&]() -> Sequence {
    co_await engine::WaitUntil([&] { return flag; });
    phase = 1;
    co_await engine::WaitUntil([&] { return true; });  // no frame lost
    phase = 2;
    co_await engine::WaitWhile([&] { return flag; });
    phase = 3;
  };
  Sequences::Start(engine::AppOwner(), seq());
  Frames(10);
  EXPECT_EQ(phase, 0);
  flag = true;
  Frames(1);
  // One frame takes it from phase 0 to 2: the second condition already holds, and the sequence
  // stops at WaitWhile because the flag is still true.
  EXPECT_EQ(phase, 2);
  Frames(3);
  EXPECT_EQ(phase, 2);
  flag = false;
  Frames(1);
  EXPECT_EQ(phase, 3);
}

TEST_F(SequenceTest, EndOfFrameResumesAfterTheLayoutPassOfTheSameFrame) {
  std::vector<std::string> order;
  engine::FrameLoop::AddHandler(engine::FramePhase::Layout, "layout", [&] { order.push_back("layout"); });
  engine::FrameLoop::AddHandler(engine::FramePhase::Render, "render", [&] { order.push_back("render"); });
  auto seq = [&]() -> Sequence {
    co_await engine::NextFrame();
    order.push_back("step");
    co_await engine::EndOfFrame();
    order.push_back("end");
    co_await engine::EndOfFrame();  // awaited at the end of a frame: the next frame's end
    order.push_back("end2");
  };
  Sequences::Start(engine::AppOwner(), seq());
  Frames(2);
  // The first frame gives step, layout, end, render and the second gives layout, end2, render.
  // End-of-frame waits thus resume between the layout and render phases.
  EXPECT_EQ(order, (std::vector<std::string>{"step", "layout", "end", "render", "layout", "end2", "render"}));
}

TEST_F(SequenceTest, ASequenceWhoseOwnerDiesMidWaitIsDestroyedNotResumed) {
  auto owner = std::make_unique<engine::Owner>();
  bool destroyed = false, resumed = false;
  auto seq = [&]() -> Sequence {
    // A local of the coroutine lives in its frame, so the flag is set when that frame is
    // destroyed, even if the body never goes on past the wait.
    Sentinel s{&destroyed};
    co_await engine::WaitSeconds(1.0);
    resumed = true;
  };
  auto h = Sequences::Start(owner->Handle(), seq());
  Run(0.5, 0.1);
  EXPECT_TRUE(h.IsRunning());
  owner.reset();
  // The handle reports the end as soon as the owner is gone, before another frame runs.
  EXPECT_FALSE(h.IsRunning());
  // Goes well past the one-second wait, so a sequence that was still queued would have resumed by
  // now.
  Run(2, 0.1);
  EXPECT_FALSE(resumed);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(Sequences::RunningCount(), 0u);
}

TEST_F(SequenceTest, NestedSequencesRunToTheirEndAndPassExceptionsUp) {
  auto child = [&](int n) -> Sequence {
    steps.push_back("child" + std::to_string(n));
    co_await engine::NextFrame();
    steps.push_back("child" + std::to_string(n) + " done");
  };
  auto failing = [&]() -> Sequence {
    co_await engine::NextFrame();
    throw std::runtime_error("download failed");
  };
  auto parent = [&]() -> Sequence {
    co_await child(1);
    // Starts after the first child has finished, not alongside it, so the steps of the two do not
    // mix.
    co_await child(2);
    try {
      // The child's exception comes out of this co_await in the parent, where an ordinary try
      // block can catch it.
      co_await failing();
    } catch (const std::exception& e) {
      steps.push_back(std::string("caught ") + e.what());
    }
    steps.push_back("parent done");
  };
  Sequences::Start(engine::AppOwner(), parent());
  Frames(5);
  EXPECT_EQ(steps, (std::vector<std::string>{"child1", "child1 done", "child2", "child2 done",
                                             "caught download failed", "parent done"}));
}

TEST_F(SequenceTest, AnUncaughtExceptionIsLoggedAndEndsOnlyThatSequence) {
  engine::LogCapture log;
  bool otherDone = false;
  auto bad = [&]() -> Sequence {
    co_await engine::NextFrame();
    throw std::logic_error("bad step");
  };
  auto good = [&]() -> Sequence {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    otherDone = true;
  };
  auto h = Sequences::Start(engine::AppOwner(), bad());
  // Started after the failing one and needs two frames, so it has to be resumed both in the frame
  // of the throw and in the one after.
  Sequences::Start(engine::AppOwner(), good());
  Frames(3);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(otherDone);
  // The logged line carries the exception's type as well as its message.
  EXPECT_TRUE(log.Contains("sequence step: std::logic_error: bad step"));
}

TEST_F(SequenceTest, StoppingFromInsideOrOutsideEndsTheSequenceAtItsNextWait) {
  engine::SequenceHandle self;
  bool destroyed = false;
  int after = 0;
  auto stopsItself = [&]() -> Sequence {
    Sentinel s{&destroyed};
    // This wait is needed before self is used: the body first runs inside Start, and self is
    // assigned when Start returns.
    co_await engine::NextFrame();
    self.Stop();
    ++after;  // runs on to the next wait, as a stopped step does
    co_await engine::NextFrame();
    ++after;
  };
  self = Sequences::Start(engine::AppOwner(), stopsItself());
  Frames(3);
  // Stop does not unwind the body at once. The first increment still happens, and the wait after
  // it is where the sequence ends.
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(destroyed);

  int ticks = 0;
  auto forever = [&]() -> Sequence {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame();
    }
  };
  auto owner = std::make_unique<engine::Owner>();
  auto a = Sequences::Start(owner->Handle(), forever());
  auto b = Sequences::Start(owner->Handle(), forever());
  Frames(2);
  // Both tick once inside Start, then once in each of two frames: 2 + 2 * 2 = 6. With a stopped,
  // one more frame adds just b's tick and gives 7.
  EXPECT_EQ(ticks, 6);
  a.Stop();
  Frames(1);
  EXPECT_EQ(ticks, 7);
  // Ends what is left for this owner without needing b's handle.
  Sequences::StopAll(owner->Handle());
  Frames(2);
  EXPECT_EQ(ticks, 7);
  EXPECT_FALSE(b.IsRunning());
}

TEST_F(SequenceTest, StartingForAGoneOwnerRunsNothing) {
  engine::OwnerHandle gone;
  {
    engine::Owner o;
    // The handle is kept beyond the block, while the owner it refers to is destroyed at the
    // closing brace.
    gone = o.Handle();
  }
  bool ran = false;
  auto seq = [&]() -> Sequence {
    ran = true;
    co_return;
  };
  auto h = Sequences::Start(gone, seq());
  // Calling seq() only creates the suspended coroutine. Start would run it, and for a dead owner
  // it does not, not even up to the first wait.
  EXPECT_FALSE(ran);
  EXPECT_FALSE(h.IsRunning());
}

}  // namespace
