/*
 * Plays tween sequences on one node, frame by frame, and checks which callbacks run, in what
 * order, at what time, and where the node ends up. Each test builds a sequence, advances the host
 * with Run or Frames, and compares the fixture's log and the node's values. The log is shared by
 * the whole test, so tests that loop over cases clear it and move the node back first. Later tests
 * cover sequences that are killed, restarted, nested or looped, and owners that vanish midway.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"

using engine::Ease;
using engine::LoopType;
using engine::Node;
using engine::Tween;
using engine::Tweens;
using engine::TweenSequence;

namespace {

using Log = std::vector<std::string>;

class TweenSequenceTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    node = Node::Create("n");
  }
  TweenSequence NewSequence() { return Tweens::Sequence(node->Handle()); }
  // Linear, so that the value follows from the time alone: 0.25 s into a 0.5 s move from 0 to 100
  // is 50.
  Tween MoveX(float to, double duration) { return engine::DOAnchorPosX(node, to, duration).SetEase(Ease::Linear); }
  float X() const { return node->rect().anchoredPosition().x; }
  // The callback keeps its own copy of the label and writes to the fixture. The list of times
  // under a label also tells how often that callback ran.
  std::function<void()> Record(std::string what) {
    return [this, what] {
      log.push_back(what);
      times[what].push_back(engine::Time::time());
    };
  }
  Node* node = nullptr;
  Log log;
  std::map<std::string, std::vector<double>> times;
};

TEST_F(TweenSequenceTest, ItemsRunAtTheirPlacesOnTheTimeline) {
  auto s = NewSequence();
  // Join lines up with the item added just before it, the scale inserted at 0.25, and not with the
  // last appended one. Its own delay of 0.1 and the prepended 0.2 then put its start at 0.55.
  s.Append(MoveX(100, 1))                                                 // 0.2 .. 1.2 after the prepend below
      .AppendCallback(Record("after move"))                               // 1.2
      .AppendInterval(0.5)                                                // .. 1.7
      .AppendCallback(Record("after interval"))                           // 1.7
      .Insert(0.25, engine::DOScale(node, 2, 0.5).SetEase(Ease::Linear))  // 0.45 .. 0.95
      .Join(engine::DOSizeDelta(node, {300, 300}, 0.5).SetEase(Ease::Linear).SetDelay(0.1))  // 0.55 .. 1.05
      .InsertCallback(0.1, Record("at 0.1"))                                                 // 0.3
      .PrependInterval(0.2)
      .PrependCallback(Record("first"))  // 0
      .OnStart(Record("start"))
      .OnComplete(Record("complete"));
  // The move takes 1, the interval 0.5 and the prepended interval 0.2. The scale and size tweens
  // end at 0.95 and 1.05, inside that span, and so add nothing.
  EXPECT_NEAR(s.Duration(), 1.7, 1e-9);

  // A frame length that puts no callback on a frame boundary.
  const double dt = 0.035;
  Run(0.7, dt);  // the move half way, the scale half way, the size a third
  EXPECT_NEAR(X(), 50, 1e-3f);
  EXPECT_NEAR(node->rect().localScale().x, 1.5f, 1e-4f);
  // (0.7 - 0.55) / 0.5 is 0.3 of the way from 100 to 300, so 160.
  EXPECT_NEAR(node->rect().sizeDelta().x, 100 + 200 * 0.3f, 1e-3f);
  Run(1.2, dt);
  EXPECT_EQ(X(), 100);
  EXPECT_EQ(node->rect().localScale().x, 2);
  EXPECT_EQ(node->rect().sizeDelta().x, 300);
  EXPECT_EQ(log, (Log{"start", "first", "at 0.1", "after move", "after interval", "complete"}));
  // Each callback runs in the first frame that reaches its time (Time::time() is the time at
  // the end of the frame).
  const std::map<std::string, double> expected = {
      {"first", 0}, {"at 0.1", 0.3}, {"after move", 1.2}, {"after interval", 1.7}, {"complete", 1.7}};
  for (const auto& [what, at] : expected) {
    ASSERT_EQ(times[what].size(), 1u) << what;
    // The bounds allow one frame. For 1.2 the first frame end past it is 35 * 0.035 = 1.225, which
    // is later than 1.2 and within 0.035 of it.
    EXPECT_GT(times[what][0], at) << what;
    EXPECT_LE(times[what][0], at + dt + 1e-9) << what;
  }
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, TenZeroLengthCallbacksRunOnceEachInOneFrame) {
  auto s = NewSequence();
  for (int i = 0; i < 10; ++i) s.AppendCallback(Record(std::to_string(i)));
  s.OnComplete(Record("complete"));
  Frames(1);
  EXPECT_EQ(log, (Log{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "complete"}));
  Frames(5);
  // Ten callbacks and one completion; the five further frames must add nothing.
  EXPECT_EQ(log.size(), 11u);
}

TEST_F(TweenSequenceTest, StepsConsumeTheRemainingDelta) {
  // Timed steps, instant sets and callbacks, a nested sequence among them: one long frame
  // runs them all, in order, each once, and leaves the end values.
  auto inner = Tweens::Sequence(node->Handle());
  inner.AppendCallback(Record("inner a")).AppendInterval(0.2).AppendCallback(Record("inner b"));
  auto s = NewSequence();
  s.Append(MoveX(100, 0.5))
      .AppendCallback(Record("a"))
      .Append(engine::DOAnchorPosY(node, 40, 0))  // an instant set
      .AppendCallback(Record("b"))
      .Append(inner)
      .Append(MoveX(-20, 0.3).OnStart(Record("back start")).OnComplete(Record("back complete")))
      .AppendCallback(Record("c"))
      .OnComplete(Record("complete"));
  // The timeline is 0.5 + 0.2 + 0.3 = 1 s long, so a 5-second frame covers it whole. A step that
  // kept the leftover time to itself would push the following ones into later frames.
  Frames(1, 5.0);
  EXPECT_EQ(log, (Log{"a", "b", "inner a", "inner b", "back start", "back complete", "c", "complete"}));
  EXPECT_EQ(X(), -20);
  EXPECT_EQ(node->rect().anchoredPosition().y, 40);
  Frames(3);
  EXPECT_EQ(log.size(), 8u);
}

TEST_F(TweenSequenceTest, ACallbackThatKillsItsOwnSequenceStopsIt) {
  struct Case {
    bool complete;
    Log expected;
  };
  const Case cases[] = {
      {false, {"1", "2", "kill"}}, {true, {"1", "2", "complete", "kill"}},  // jumps to the end: no step in between runs
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.complete ? "kill and complete" : "kill");
    log.clear();
    // The cases share one node, and the completing case leaves it at 100.
    node->rect().SetAnchoredPosition({0, 0});
    TweenSequence s = NewSequence();
    s.AppendCallback(Record("1"))
        .AppendCallback([this, &s, &c] {
          Record("2")();
          // The kill comes from inside the sequence's own step. The steps behind it must not run,
          // in this frame or later; with complete set, the move still jumps to its end value, but
          // "3" and "4" stay out of the log.
          s.Kill(c.complete);
        })
        .AppendCallback(Record("3"))
        .Append(MoveX(100, 0.5))
        .AppendCallback(Record("4"))
        .OnComplete(Record("complete"))
        .OnKill(Record("kill"));
    Frames(1);
    EXPECT_EQ(log, c.expected);
    Run(1);
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(X(), c.complete ? 100 : 0);
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(TweenSequenceTest, ACallbackThatRestartsItsOwnSequenceRunsNoStepTwiceInAFrame) {
  int restarts = 0;
  TweenSequence s = NewSequence();
  s.AppendCallback(Record("a"))
      .AppendCallback([&] {
        Record("b")();
        // The counter is compared before it is raised, so the first two passes restart and the
        // third goes on to "c".
        if (restarts++ < 2) s.Restart();
      })
      .AppendCallback(Record("c"))
      .OnComplete(Record("complete"));
  Frames(1);
  // A restart ends the sequence's work for this frame. If it carried on from the start at once,
  // "a" and "b" would appear again here.
  EXPECT_EQ(log, (Log{"a", "b"}));
  Frames(1);
  EXPECT_EQ(log, (Log{"a", "b", "a", "b"}));
  Frames(1);
  EXPECT_EQ(log, (Log{"a", "b", "a", "b", "a", "b", "c", "complete"}));
  Frames(2);
  EXPECT_EQ(log.size(), 8u);
}

TEST_F(TweenSequenceTest, RestartingFromACallbackRewindsTheValues) {
  bool restarted = false;
  TweenSequence s = NewSequence();
  s.Append(MoveX(100, 0.5)).AppendCallback([&] {
    // The flag is set before the restart so that the second time through the sequence can finish.
    if (!restarted) restarted = true, s.Restart();
  });
  Run(0.5);
  EXPECT_TRUE(restarted);
  EXPECT_EQ(X(), 0) << "back at the start value";
  Run(0.25);
  EXPECT_NEAR(X(), 50, 1e-3f);
  Run(0.25);
  EXPECT_EQ(X(), 100);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, LoopsOfASequence) {
  struct Case {
    int loops;
    LoopType type;
    float at1_25;
    float end;
    Log log;
  };
  const Case cases[] = {
      {2, LoopType::Restart, 25, 100, {"s", "e", "s", "e"}},
      {2, LoopType::Yoyo, 75, 0, {"s", "e", "e", "s"}},  // the second cycle runs backwards
      {3, LoopType::Yoyo, 75, 100, {"s", "e", "e", "s", "s", "e"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
    log.clear();
    node->rect().SetAnchoredPosition({0, 0});
    auto s = NewSequence();
    s.AppendCallback(Record("s")).Append(MoveX(100, 1)).AppendCallback(Record("e")).SetLoops(c.loops, c.type);
    Run(1.25, 0.05);
    // At 1.25 s the second cycle is a quarter done: a restart loop stands at 25, a yoyo coming
    // back from 100 at 75.
    EXPECT_NEAR(X(), c.at1_25, 1e-3f);
    // Runs the rest of the loops, for example 2 - 1.25 = 0.75 s, with each cycle 1 s long.
    Run(c.loops - 1.25, 0.05);
    EXPECT_EQ(X(), c.end);
    EXPECT_EQ(log, c.log);
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(TweenSequenceTest, ARestartLoopRewindsWhatItHasNotReachedYet) {
  auto s = NewSequence();
  s.AppendInterval(0.5).Append(MoveX(100, 0.5)).SetLoops(2);
  Run(1.25, 0.05);  // the second cycle, before the move
  // The move ended the first cycle at 100 and is not due again until 1.5 s. The new cycle has to
  // put it back to its start value now, not when its turn comes.
  EXPECT_EQ(X(), 0);
  Run(0.5, 0.05);
  // At 1.75 s the move is 0.25 s into its 0.5 s.
  EXPECT_NEAR(X(), 50, 1e-3f);
}

TEST_F(TweenSequenceTest, ANestedSequencePlaysBackwardsInAYoyo) {
  auto inner = Tweens::Sequence(node->Handle());
  inner.AppendCallback(Record("in")).Append(MoveX(100, 1)).AppendCallback(Record("out"));
  auto outer = NewSequence();
  // One cycle is 0.5 + 1 = 1.5 s, so the way back starts at 1.5 s and the loop ends at 3 s.
  outer.AppendInterval(0.5).Append(inner).AppendCallback(Record("outer")).SetLoops(2, LoopType::Yoyo);
  Run(1.5, 0.05);
  EXPECT_EQ(log, (Log{"in", "out", "outer"}));
  Run(0.25, 0.05);  // back through the inner sequence
  EXPECT_EQ(log, (Log{"in", "out", "outer", "outer", "out"}));
  // A quarter second back into the inner move, which runs from 100 towards 0. "outer" and "out"
  // stand at the turning point and have run a second time, in reverse order.
  EXPECT_NEAR(X(), 75, 1e-3f);
  Run(1.25, 0.05);
  EXPECT_EQ(log, (Log{"in", "out", "outer", "outer", "out", "in"}));
  EXPECT_EQ(X(), 0);
  EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenSequenceTest, AZeroLengthEndlessSequenceRunsOneCycleAFrame) {
  int calls = 0;
  auto s = NewSequence();
  // A cycle of no length uses up no time, so without a limit of one a frame an endless loop would
  // never leave the first frame.
  s.AppendCallback([&] { ++calls; }).SetLoops(-1);
  Frames(3);
  EXPECT_EQ(calls, 3);
  s.Kill();
  Frames(3);
  EXPECT_EQ(calls, 3);
}

TEST_F(TweenSequenceTest, ANestedTweenWhoseOwnerIsGoneIsSkipped) {
  Node* other = Node::Create("other");
  // The sequence belongs to the application and not to a node, so destroying the other node takes
  // away just the scale tween.
  auto s = Tweens::Sequence(engine::AppOwner());
  s.Append(engine::DOScale(other, 3, 0.5).OnComplete(Record("other complete")))
      .Join(MoveX(100, 0.5))
      .AppendCallback(Record("end"));
  Run(0.2);
  Node::Destroy(other);
  Run(0.5);
  // The lost tween's completion callback is missing, yet the move beside it and the callback after
  // it still run.
  EXPECT_EQ(log, (Log{"end"}));
  EXPECT_EQ(X(), 100);
}

TEST_F(TweenSequenceTest, AThrowingCallbackIsLoggedAndTheSequenceGoesOn) {
  engine::LogCapture capture;
  auto s = NewSequence();
  s.AppendCallback(Record("before"))
      .AppendCallback([] { throw std::logic_error("step failed"); })
      .AppendCallback(Record("after"))
      .OnComplete(Record("complete"));
  Frames(1);
  // The exception costs only the step that threw; the next callback and the completion run in the
  // same frame.
  EXPECT_EQ(log, (Log{"before", "after", "complete"}));
  EXPECT_TRUE(capture.Contains("step failed"));
}

TEST_F(TweenSequenceTest, ItemsCannotBeAddedOnceItHasStartedNorATweenTwice) {
  engine::LogCapture capture;
  Tween move = MoveX(100, 0.5);
  auto a = NewSequence();
  auto b = NewSequence();
  a.Append(move);
  b.Append(move);  // already in a
  // The second Append is refused, so b stays empty with a length of 0.
  EXPECT_NEAR(b.Duration(), 0, 1e-12);
  Frames(1);
  a.AppendCallback(Record("late"));
  EXPECT_NEAR(a.Duration(), 0.5, 1e-12);
  // One message for the tween added twice and one for the late callback.
  EXPECT_GE(capture.Count("tween sequence"), 2u);
  move.Kill();  // a tween inside a sequence is driven by it
  Run(0.5);
  // The Kill on the nested tween had no effect: the sequence carried the move to its end.
  EXPECT_EQ(X(), 100);
  EXPECT_TRUE(log.empty());
}

}  // namespace
