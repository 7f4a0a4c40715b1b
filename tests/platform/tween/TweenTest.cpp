/*
 * Runs single tweens through the host's frame loop and checks the values they set, the callbacks
 * they make and the state their handles report. A test creates a node, starts a tween with a
 * shortcut or a getter and setter pair, advances time, and reads the result. Most tweens here are
 * linear, so that the expected number can be worked out from the elapsed time. The tests go from
 * end values through loops, delays, kills and time scale to owners that disappear, and finish with
 * paths, jumps, value tweens and empty handles.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Node.h"

using engine::Ease;
using engine::LoopType;
using engine::Node;
using engine::Tween;
using engine::Tweens;
using engine::Vector2;

namespace {

class TweenTest : public testsupport::HostTest {
protected:
  // A linear move of the node's anchored x from `from` to `to`.
  Tween MoveX(Node* n, float from, float to, double duration) {
    // Moves the node at once and sets y to 0. The tween itself reads its start value when it
    // starts, so moving the node again before then changes where it begins.
    n->rect().SetAnchoredPosition({from, 0});
    return engine::DOAnchorPosX(n, to, duration).SetEase(Ease::Linear);
  }
  static float X(Node* n) { return n->rect().anchoredPosition().x; }
  std::function<void()> Record(std::string what) {
    return [this, what] { log.push_back(what); };
  }
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// One shortcut under test: make starts the tween and read fetches the property it drives. A
// property with a single number is returned as x with y at 0, so that both axes can be checked
// alike.
struct ShortcutCase {
  const char* name;
  std::function<Tween(Node*)> make;
  std::function<Vector2(Node*)> read;
  Vector2 end;
  bool exact;  // set directly, not through a world transform
};

TEST_F(TweenTest, ShortcutsReachTheirEndValues) {
  const ShortcutCase cases[] = {
      {"DOAnchorPos",
       [](Node* n) {
         return engine::DOAnchorPos(n, {120, -40}, 0.5);
       },
       [](Node* n) { return n->rect().anchoredPosition(); },
       {120, -40},
       true},
      {"DOAnchorPosX",
       [](Node* n) { return engine::DOAnchorPosX(n, 75.5f, 0.5); },
       [](Node* n) { return n->rect().anchoredPosition(); },
       {75.5f, 7},
       true},
      {"DOAnchorPosY",
       [](Node* n) { return engine::DOAnchorPosY(n, -3.25f, 0.5); },
       [](Node* n) { return n->rect().anchoredPosition(); },
       {5, -3.25f},
       true},
      {"DOScale uniform",
       [](Node* n) { return engine::DOScale(n, 1.7f, 0.5); },
       [](Node* n) { return n->rect().localScale(); },
       {1.7f, 1.7f},
       true},
      {"DOScale per axis",
       [](Node* n) {
         return engine::DOScale(n, Vector2{0.3f, 2.2f}, 0.5);
       },
       [](Node* n) { return n->rect().localScale(); },
       {0.3f, 2.2f},
       true},
      {"DOScaleX",
       [](Node* n) { return engine::DOScaleX(n, 0.1f, 0.5); },
       [](Node* n) { return n->rect().localScale(); },
       {0.1f, 1},
       true},
      {"DOScaleY",
       [](Node* n) { return engine::DOScaleY(n, 3.3f, 0.5); },
       [](Node* n) { return n->rect().localScale(); },
       {1, 3.3f},
       true},
      {"DOSizeDelta",
       [](Node* n) {
         return engine::DOSizeDelta(n, {640, 0.7f}, 0.5);
       },
       [](Node* n) { return n->rect().sizeDelta(); },
       {640, 0.7f},
       true},
      {"DOLocalRotate",
       [](Node* n) { return engine::DOLocalRotate(n, 63.3f, 0.5); },
       [](Node* n) {
         return Vector2{n->rect().localRotation(), 0};
       },
       {63.3f, 0},
       true},
      {"DOLocalMove",
       [](Node* n) {
         return engine::DOLocalMove(n, {-20, 33}, 0.5);
       },
       [](Node* n) { return n->rect().localPosition(); },
       {-20, 33},
       false},
      {"DOMove",
       [](Node* n) {
         return engine::DOMove(n, {300, 410}, 0.5);
       },
       [](Node* n) { return n->rect().position(); },
       {300, 410},
       false},
      {"DOMoveX",
       [](Node* n) { return engine::DOMoveX(n, 250, 0.5); },
       [](Node* n) {
         return Vector2{n->rect().position().x, 0};
       },
       {250, 0},
       false},
      {"DOMoveY",
       [](Node* n) { return engine::DOMoveY(n, -90, 0.5); },
       [](Node* n) {
         return Vector2{n->rect().position().y, 0};
       },
       {-90, 0},
       false},
      {"DORotate",
       [](Node* n) { return engine::DORotate(n, 100, 0.5); },
       [](Node* n) {
         return Vector2{n->rect().worldRotation(), 0};
       },
       {100, 0},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Under a moved, rotated and scaled parent, so world and local values differ.
    Node* parent = Node::Create("parent");
    parent->rect().SetAnchoredPosition({40, 60});
    parent->rect().SetLocalRotation(30);
    parent->rect().SetLocalScale({2, 2});
    Node* n = Node::Create("n", parent);
    // The start is off zero on both axes, so that the single-axis tweens show the other axis
    // untouched: DOAnchorPosX must end at {75.5, 7}.
    n->rect().SetAnchoredPosition({5, 7});
    Vector2 start = c.read(n);
    Tween t = c.make(n).SetEase(Ease::Linear);
    Frames(15);  // a quarter second: half way
    Vector2 mid = c.read(n);
    // With a linear ease the half-way value is the mean. DOAnchorPosX goes from 5 to 75.5 and
    // stands at 40.25.
    EXPECT_NEAR(mid.x, (start.x + c.end.x) / 2, 1e-2f);
    EXPECT_NEAR(mid.y, (start.y + c.end.y) / 2, 1e-2f);
    EXPECT_TRUE(t.IsPlaying());
    Frames(15);
    Vector2 end = c.read(n);
    if (c.exact) {
      // The last step has to write the given end value itself; a value interpolated up to it could
      // differ in the last bits for numbers like 1.7 or 0.1.
      EXPECT_EQ(end, c.end);
    } else {
      // These go through the rotated and scaled parent and back, which leaves a rounding error.
      EXPECT_NEAR(end.x, c.end.x, 1e-3f);
      EXPECT_NEAR(end.y, c.end.y, 1e-3f);
    }
    EXPECT_FALSE(t.IsActive()) << "auto-killed on completion";
    Node::DestroyImmediate(parent);
  }
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuadAndStartValuesAreReadWhenTheTweenStarts) {
  Node* n = Node::Create("n");
  // The handle is dropped here; the tween runs on without it.
  engine::DOAnchorPosX(n, 100, 1);
  n->rect().SetAnchoredPosition({20, 0});  // before the first frame: this is the start
  Frames(30);
  // OutQuad gives 0.75 at half time, so the node has covered 60 of the 80 units from 20 to 100 and
  // stands at 80.
  EXPECT_NEAR(X(n), 20 + 80 * 0.75f, 1e-3f);
}

TEST_F(TweenTest, RotateFastTakesTheShortWayAndBeyond360TurnsFully) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b");
  a->rect().SetLocalRotation(350);
  b->rect().SetLocalRotation(350);
  engine::DOLocalRotate(a, 10, 1).SetEase(Ease::Linear);
  engine::DOLocalRotate(b, 10, 1, engine::RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Frames(30);
  // The short way from 350 to 10 is 20 degrees upwards, with 360 half way.
  EXPECT_NEAR(a->rect().localRotation(), 360, 1e-3f);
  // The full turn goes down through 340 degrees, so half way is 350 - 170 = 180.
  EXPECT_NEAR(b->rect().localRotation(), 180, 1e-3f);
  Frames(30);
  // The angle may end as 370 rather than 10, so the difference is taken modulo 360. The remainder
  // is the signed distance to the nearest full turn, so a tiny error below the target stays near
  // 0.
  EXPECT_NEAR(std::remainder(a->rect().localRotation() - 10.0f, 360.0f), 0, 1e-3f);
  EXPECT_EQ(b->rect().localRotation(), 10);
}

struct LoopCase {
  int loops;
  LoopType type;
  float at1_25;  // value a quarter into the second cycle
  float end;
};

TEST_F(TweenTest, LoopsRestartOrYoyo) {
  const LoopCase cases[] = {
      {2, LoopType::Restart, 25, 100},
      {3, LoopType::Restart, 25, 100},
      {2, LoopType::Yoyo, 75, 0},  // ends where it began
      {3, LoopType::Yoyo, 75, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
    Node* n = Node::Create("n");
    int steps = 0, completes = 0;
    Tween t =
        MoveX(n, 0, 100, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    Run(1.25, 0.05);
    EXPECT_NEAR(X(n), c.at1_25, 1e-3f);
    EXPECT_EQ(steps, 1);
    // Stops one 0.05 s frame before the end, at 1.95 s for two loops, to show that completion does
    // not come early.
    Run(c.loops - 1.25 - 0.05, 0.05);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t.IsPlaying());
    Frames(1, 0.05);
    EXPECT_EQ(completes, 1);
    // The last cycle reports its step as well as the completion, so steps equal loops.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(X(n), c.end);
    // The handle still gives the loop count after the tween has completed.
    EXPECT_EQ(t.CompletedLoops(), c.loops);
    Frames(10);
    EXPECT_EQ(completes, 1);
    Node::DestroyImmediate(n);
  }
}

TEST_F(TweenTest, AnEndlessLoopRunsUntilKilled) {
  Node* n = Node::Create("n");
  int completes = 0, kills = 0;
  Tween t = MoveX(n, 0, 100, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Run(10.5, 0.05);
  EXPECT_TRUE(t.IsPlaying());
  // Ten and a half cycles are done. The middle of a cycle is 50 in both directions, so the
  // direction is checked by the next step.
  EXPECT_NEAR(X(n), 50, 1e-3f);
  Run(0.25, 0.05);
  // A quarter second later a backward cycle would stand at 25.
  EXPECT_NEAR(X(n), 75, 1e-3f) << "an even cycle runs forwards";
  // An endless tween has no total length and reports -1.
  EXPECT_EQ(t.Duration(), -1);
  t.Kill();
  float stopped = X(n);
  Run(2);
  EXPECT_EQ(X(n), stopped);
  EXPECT_FALSE(t.IsActive());
  // A plain kill is not a completion: the kill callback runs once and the completion callback does
  // not.
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, ADelayWaitsOnceAndItsRemainderMovesTheTween) {
  Node* n = Node::Create("n");
  int starts = 0, steps = 0;
  Tween t = MoveX(n, 0, 100, 1).SetDelay(0.25).SetLoops(2).OnStart([&] { ++starts; }).OnStepComplete([&] { ++steps; });
  // 0.2 s of the 0.25 s delay.
  Frames(2, 0.1);
  EXPECT_EQ(starts, 0);
  n->rect().SetAnchoredPosition({20, 0});  // still in the delay: the start value is read later
  Frames(1, 0.1);                          // 0.05 s past the delay
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(X(n), 20 + 80 * 0.05f, 1e-3f);
  // 1.3 s have passed, 1.05 s of them after the delay, which is 0.05 s into the second cycle and
  // so 24 again. A second delay would put the node elsewhere.
  Run(1.0, 0.1);  // into the second cycle: no second delay
  EXPECT_EQ(steps, 1);
  EXPECT_NEAR(X(n), 20 + 80 * 0.05f, 1e-3f);
  Run(1.0, 0.1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(X(n), 100);
  // OnStart belongs to the whole tween and does not run again for the second loop.
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete" : "plain");
    log.clear();
    Node* n = Node::Create("n");
    Tween t = MoveX(n, 0, 100, 1).OnComplete(Record("complete")).OnKill(Record("kill")).OnUpdate([] {});
    Run(0.5, 0.05);
    // Called between frames, so the end value and both callbacks must come from the call itself,
    // with the completion before the kill.
    t.Kill(complete);
    float stopped = X(n);
    EXPECT_NEAR(stopped, complete ? 100 : 50, 1e-3f);
    EXPECT_EQ(log, complete ? (Log{"complete", "kill"}) : (Log{"kill"}));
    Run(1);
    EXPECT_EQ(X(n), stopped);
    EXPECT_EQ(log.size(), complete ? 2u : 1u) << "nothing runs after the kill";
    t.Kill();
    EXPECT_EQ(log.size(), complete ? 2u : 1u) << "a second kill does nothing";
    Node::DestroyImmediate(n);
  }
}

TEST_F(TweenTest, WithoutAutoKillAFinishedTweenStaysAndRestartReplaysIt) {
  Node* n = Node::Create("n");
  // Keeping the finished tween is what makes the replay possible; it stays active, complete and
  // not playing.
  Tween t = MoveX(n, 10, 100, 0.5).SetAutoKill(false).OnStart(Record("start")).OnComplete(Record("complete"));
  Run(0.5);
  EXPECT_EQ(X(n), 100);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  t.Restart();
  EXPECT_EQ(X(n), 10) << "restart rewinds at once";
  EXPECT_TRUE(t.IsPlaying());
  Run(0.25);
  // Half way from 10 to 100.
  EXPECT_NEAR(X(n), 55, 1e-3f);
  Run(0.25);
  EXPECT_EQ(X(n), 100);
  // The replay completes a second time but does not report a start again.
  EXPECT_EQ(log, (Log{"start", "complete", "complete"}));

  // With auto-kill (the default) the finished tween is gone and Restart does nothing.
  Tween killed = MoveX(n, 0, 30, 0.1);
  Run(0.1);
  killed.Restart();
  Run(0.1);
  EXPECT_EQ(X(n), 30);
  EXPECT_FALSE(killed.IsActive());
}

TEST_F(TweenTest, PauseAndPlay) {
  Node* n = Node::Create("n");
  Tween t = MoveX(n, 0, 100, 1);
  Run(0.25, 0.05);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Run(1);
  // The second spent paused is not made up later: after Play, another 0.25 s brings the node from
  // 25 to 50.
  EXPECT_NEAR(X(n), 25, 1e-3f);
  t.Play();
  Run(0.25, 0.05);
  EXPECT_NEAR(X(n), 50, 1e-3f);
  t.Complete();
  // Complete writes the end value inside the call; no frame runs in between.
  EXPECT_EQ(X(n), 100);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ScaledTimeStopsAtTimeScaleZeroAndRealTimeGoesOn) {
  for (bool realTime : {false, true}) {
    SCOPED_TRACE(realTime ? "real time" : "scaled time");
    Node* n = Node::Create("n");
    int updates = 0;
    MoveX(n, 0, 100, 1).SetUpdate(realTime).OnUpdate([&] { ++updates; });
    engine::Time::SetTimeScale(0);
    Run(0.5, 0.05);
    EXPECT_NEAR(X(n), realTime ? 50 : 0, 1e-3f);
    // The limit is one update and not none, so a tween standing still at time scale 0 may report
    // once.
    EXPECT_EQ(updates > 1, realTime);
    engine::Time::SetTimeScale(2);
    Run(0.25, 0.05);
    // At scale 2 the 0.25 s count as 0.5 s of scaled time, which takes the scaled tween from 0 to
    // 50. The real-time tween ignores the scale and goes from 50 to 75.
    EXPECT_NEAR(X(n), realTime ? 75 : 50, 1e-3f);
    // The time scale is global and would carry over into the next case.
    engine::Time::SetTimeScale(1);
    Node::DestroyImmediate(n);
  }
}

TEST_F(TweenTest, ATweenWhoseOwnerIsDestroyedNeverCallsBackAgain) {
  Node* n = Node::Create("n");
  Tween t = MoveX(n, 0, 100, 1)
                .OnUpdate(Record("update"))
                .OnStepComplete(Record("step"))
                .OnComplete(Record("complete"))
                .OnKill(Record("kill"));
  auto s = Tweens::Sequence(n->Handle());
  s.AppendInterval(0.5).AppendCallback(Record("sequence callback")).OnComplete(Record("sequence complete"));
  Run(0.25, 0.05);
  // One "update" for each of the five 0.05 s frames; the sequence's callback at 0.5 s is not due
  // yet.
  EXPECT_EQ(log.size(), 5u);
  log.clear();
  Node::Destroy(n);
  // Both handles report inactive straight after Destroy, before another frame runs.
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(s.IsActive());
  Run(2, 0.05);
  // Late calls on dead handles must do nothing, even those that would normally call back or start
  // the tween again.
  t.Kill(true);
  s.Complete();
  t.Restart();
  Run(1, 0.05);
  // The message after the assertion is evaluated only when it fails, so front() is not called on
  // an empty log.
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);

  // Gone during the delay: the start value is never read, nothing starts.
  Node* m = Node::Create("m");
  float v = 0;
  Tweens::To(
      m->Handle(),
      [&] {
        // The getter logs its own call, so an empty log also proves that the start value was not
        // read.
        log.push_back("get");
        return v;
      },
      [&](float x) { v = x; }, 1, 1)
      .SetDelay(0.5)
      .OnStart(Record("start"));
  Run(0.25, 0.05);
  Node::Destroy(m);
  Run(1, 0.05);
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(TweenTest, ACallbackThatDestroysItsOwnerEndsTheTweenAtOnce) {
  Node* n = Node::Create("n");
  MoveX(n, 0, 100, 1)
      .OnUpdate([&] {
        log.push_back("update");
        Node::Destroy(n);
      })
      .OnComplete(Record("complete"))
      .OnKill(Record("kill"));
  Run(2);
  // The first update destroys the owner, and after that not even the kill callback runs.
  EXPECT_EQ(log, (Log{"update"}));
}

TEST_F(TweenTest, KillByOwnerTouchesOnlyThatOwnersTweens) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b");
  Tween ta1 = MoveX(a, 0, 100, 1);
  Tween ta2 = engine::DOScale(a, 2, 1);
  Tween tb = MoveX(b, 0, 100, 1);
  EXPECT_TRUE(Tweens::IsTweening(a->Handle()));
  // Returns the number of tweens it ended, here the move and the scale of a. Completing them sets
  // their end values at once.
  EXPECT_EQ(Tweens::Kill(a->Handle(), /*complete=*/true), 2);
  EXPECT_EQ(X(a), 100);
  EXPECT_EQ(a->rect().localScale(), (Vector2{2, 2}));
  EXPECT_FALSE(Tweens::IsTweening(a->Handle()));
  EXPECT_TRUE(tb.IsActive());
  Run(0.5, 0.05);
  EXPECT_NEAR(X(b), 50, 1e-3f);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheTweensGoOn) {
  engine::LogCapture capture;
  Node* n = Node::Create("n");
  Node* other = Node::Create("other");
  int updates = 0;
  MoveX(n, 0, 100, 0.5)
      .OnUpdate([&] {
        ++updates;
        throw std::runtime_error("update went wrong");
      })
      .OnComplete(Record("complete"));
  MoveX(other, 0, 100, 0.5).OnComplete(Record("other complete"));
  Run(0.5);
  // Half a second is 30 default frames. The callback is tried again in every one of them, and each
  // failure is logged on its own.
  EXPECT_EQ(updates, 30);
  EXPECT_EQ(capture.Count("update went wrong"), 30u);
  EXPECT_EQ(X(n), 100);
  EXPECT_EQ(log, (Log{"complete", "other complete"}));
}

TEST_F(TweenTest, APathRunsThroughItsPointsAtAnEvenSpeed) {
  Node* n = Node::Create("n");
  n->rect().SetAnchoredPosition({0, 0});
  // The legs are 100, 100 and 60 long, so 260 in 2.6 s is an even 100 units a second, whatever the
  // length of a leg.
  engine::DOPath(n, {{100, 0}, {100, 100}, {40, 100}}, 2.6).SetEase(Ease::Linear);
  Run(0.5, 0.05);  // 50 of 260
  EXPECT_NEAR(n->rect().position().x, 50, 1e-3f);
  EXPECT_NEAR(n->rect().position().y, 0, 1e-3f);
  Run(1.0, 0.05);  // 150: half way up the second leg
  EXPECT_NEAR(n->rect().position().x, 100, 1e-3f);
  EXPECT_NEAR(n->rect().position().y, 50, 1e-3f);
  Run(1.1, 0.05);
  EXPECT_NEAR(n->rect().position().x, 40, 1e-4f);
  EXPECT_NEAR(n->rect().position().y, 100, 1e-4f);

  // Parent-local points under a scaled parent.
  Node* parent = Node::Create("parent");
  parent->rect().SetLocalScale({3, 3});
  Node* c = Node::Create("c", parent);
  engine::DOLocalPath(c, {{10, 0}, {10, 10}}, 1);
  Run(1, 0.05);
  EXPECT_NEAR(c->rect().localPosition().x, 10, 1e-4f);
  EXPECT_NEAR(c->rect().localPosition().y, 10, 1e-4f);
  // Local 10 under a parent scaled by 3 is 30 in the world, which shows that the points were taken
  // as local ones.
  EXPECT_NEAR(c->rect().position().x, 30, 1e-3f);
}

TEST_F(TweenTest, AJumpHopsAndLandsOnItsEndPoint) {
  Node* n = Node::Create("n");
  int completes = 0;
  // Two hops of height 50 in one second, each lasting half a second, on top of a straight line
  // from the origin to the end point.
  auto jump = engine::DOJump(n, {100, 20}, 50, 2, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  Run(0.25, 0.05);  // the top of the first hop
  EXPECT_NEAR(n->rect().position().x, 25, 1e-3f);
  // The line has risen a quarter of its 20, so 5, and the hop adds its full height.
  EXPECT_NEAR(n->rect().position().y, 5 + 50, 1e-3f);
  Run(0.25, 0.05);  // between the hops
  EXPECT_NEAR(n->rect().position().x, 50, 1e-3f);
  EXPECT_NEAR(n->rect().position().y, 10, 1e-3f);
  Run(0.5, 0.05);
  EXPECT_NEAR(n->rect().position().x, 100, 1e-4f);
  EXPECT_NEAR(n->rect().position().y, 20, 1e-4f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(jump.IsActive());
}

TEST_F(TweenTest, ValueTweens) {
  std::vector<float> floats;
  std::vector<int> ints;
  // The callbacks write to locals of this test, so the tweens have to finish before it returns;
  // the two half-second runs below see to that.
  engine::DOVirtual::Float(engine::AppOwner(), 2, 12, 1, [&](float v) { floats.push_back(v); }).SetEase(Ease::Linear);
  engine::DOVirtual::Int(engine::AppOwner(), 0, 10, 1, [&](int v) { ints.push_back(v); }).SetEase(Ease::Linear);
  engine::Color color{1, 0, 0, 1};
  Vector2 v2{1, 1};
  float alpha = 0.2f;
  engine::Tweens::To(
      engine::AppOwner(), [&] { return color; }, [&](engine::Color c) { color = c; }, engine::Color{0, 0.5f, 1, 0.25f},
      1)
      .SetEase(Ease::Linear);
  engine::Tweens::To(
      engine::AppOwner(), [&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{3, -1}, 1);
  engine::Tweens::To(
      engine::AppOwner(), [&] { return alpha; }, [&](float a) { alpha = a; }, 1, 1)
      .SetRelative();
  Run(0.5, 0.05);
  // Half way from 2 to 12.
  EXPECT_NEAR(floats.back(), 7, 1e-4f);
  EXPECT_EQ(ints.back(), 5);
  EXPECT_NEAR(color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(color.b, 0.5f, 1e-5f);
  // Alpha falls from 1 to 0.25 and has lost 0.375 at half time. The vector tween keeps the default
  // ease, so it is checked at its end alone.
  EXPECT_NEAR(color.a, 0.625f, 1e-5f);
  Run(0.5, 0.05);
  EXPECT_EQ(floats.back(), 12);
  EXPECT_EQ(ints.back(), 10);
  EXPECT_EQ(color, (engine::Color{0, 0.5f, 1, 0.25f}));
  EXPECT_EQ(v2, (Vector2{3, -1}));
  EXPECT_FLOAT_EQ(alpha, 1.2f) << "relative: the start plus the end value";
  // One call for each 0.05 s frame of the second, and none when the tween is made.
  EXPECT_EQ(floats.size(), 20u);
  // Twenty calls share eleven whole numbers, so neighbours may be equal but must not go down.
  for (std::size_t i = 1; i < ints.size(); ++i) EXPECT_LE(ints[i - 1], ints[i]);
}

TEST_F(TweenTest, DelayedCallsFollowRealTimeUnlessAskedOtherwise) {
  engine::Time::SetTimeScale(0);
  engine::DOVirtual::DelayedCall(engine::AppOwner(), 0.3, Record("real"));
  engine::DOVirtual::DelayedCall(engine::AppOwner(), 0.3, Record("scaled"), /*ignoreTimeScale=*/false);
  Run(0.25, 0.05);
  EXPECT_TRUE(log.empty());
  Run(0.05, 0.05);
  EXPECT_EQ(log, (Log{"real"}));
  engine::Time::SetTimeScale(1);
  // No scaled time passed while the scale was 0, so the second call still has its full 0.3 s to
  // wait.
  Run(0.3, 0.05);
  EXPECT_EQ(log, (Log{"real", "scaled"}));
}

TEST_F(TweenTest, ATweenMadeOutsideThePassMovesInThatFrameOneMadeDuringItInTheNext) {
  Node* n = Node::Create("n");
  Node* m = Node::Create("m");
  Tween second;
  // The new tween is made inside the tween pass, when the first one completes in the second frame.
  MoveX(n, 0, 100, 0.1).OnComplete([&] { second = MoveX(m, 0, 100, 1).OnStart(Record("second start")); });
  Frames(1, 0.05);
  EXPECT_NEAR(X(n), 50, 1e-3f) << "made before the frame: moved by its whole delta";
  Frames(1, 0.05);
  EXPECT_TRUE(second.IsActive());
  EXPECT_TRUE(log.empty()) << "made in the tween pass: waits for the next frame";
  EXPECT_EQ(X(m), 0);
  Frames(1, 0.05);
  EXPECT_EQ(log, (Log{"second start"}));
  // Its first 0.05 s frame takes it to 5. The time of the frame it was made in is not added, which
  // would give 10.
  EXPECT_NEAR(X(m), 5, 1e-3f);
}

TEST_F(TweenTest, EmptyHandlesAndNullNodesDoNothing) {
  Tween none;
  // Setters on an empty handle can still be chained, and the callback given here is dropped.
  none.SetEase(Ease::InBack).SetLoops(3).OnComplete(Record("never"));
  none.Play();
  none.Kill(true);
  EXPECT_FALSE(none.IsActive());
  // A shortcut on a null node returns an empty handle, so callers can test the result or just go
  // on using it.
  EXPECT_FALSE(static_cast<bool>(engine::DOMove(nullptr, {1, 1}, 1)));
  EXPECT_FALSE(static_cast<bool>(engine::DOJump(nullptr, {1, 1}, 1, 1, 1)));
  Run(0.1);
  EXPECT_TRUE(log.empty());
}

}  // namespace
