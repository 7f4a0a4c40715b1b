// The tutorial hand: a tap's press and release, the hidden second between repeats, stopping
// it during that second, the drag along a path and the demonstrations that stop repeating.

#include <memory>
#include <vector>

#include "WidgetTestSupport.h"
#include "menus/widgets/GuideHand.h"
#include "platform/render/Sprite.h"

namespace widget_test {
namespace {

// These tests drive a GuideHand on a stage node and judge it only from outside: the sprite tells
// pressed from released, the image's alpha tells shown from hidden, and the rect gives the
// position. Each test that starts an animation first notes the game time, then steps frames to
// offsets from that start and checks just before or after an expected change. The offsets
// therefore pin down the whole schedule of a tap or drag, including the pause before a repeat.
class WidgetGuideHandTest : public WidgetTest {
protected:
  void SetUp() override {
    // The base builds the stage that AddImage parents to, so it runs first. The up sprite is set
    // before the hand is added, because the hand takes its fingerNormal from this image.
    WidgetTest::SetUp();
    engine::Node* n = AddImage("Hand");
    picture = n->GetComponent<engine::Image>();
    up = std::make_shared<engine::Sprite>();
    down = std::make_shared<engine::Sprite>();
    picture->SetSprite(up);
    hand = n->AddComponent<GuideHand>();
    hand->fingerClick = down;
  }
  // Compares pointers: both sprites are blank, so only their identity tells them apart.
  bool Pressed() const { return picture->sprite() == down; }
  bool Shown() const { return picture->color().a > 0.5f; }

  engine::Image* picture = nullptr;
  GuideHand* hand = nullptr;
  std::shared_ptr<engine::Sprite> up, down;
};

TEST_F(WidgetGuideHandTest, ATapOfPointNineSecondsPressesAtPointThreeAndReleasesAtPointSix) {
  EXPECT_EQ(hand->fingerNormal, up) << "the finger up is the picture the template gave";
  const engine::Vector3 spot{400, 700};
  const double start = engine::Time::time();
  hand->StartTapAnim(spot, 0.9f);
  Frames(1, 0.01);
  EXPECT_TRUE(Shown());
  EXPECT_FALSE(Pressed());
  EXPECT_TRUE(Near(hand->node()->rect().position(), spot.xy()));
  EXPECT_TRUE(hand->IsAnimRunning());
  // A tap is split into thirds: 0.9 s gives a press at 0.3 s, a release at 0.6 s and hiding at 0.9
  // s.
  RunTo(start, 0.29);
  EXPECT_FALSE(Pressed());
  RunTo(start, 0.31);
  EXPECT_TRUE(Pressed());
  RunTo(start, 0.59);
  EXPECT_TRUE(Pressed());
  RunTo(start, 0.61);
  EXPECT_FALSE(Pressed());
  EXPECT_TRUE(Shown());
  RunTo(start, 0.91);
  EXPECT_FALSE(Shown()) << "hidden at the end";
  // Hidden for a second, not running, then the same tap again.
  RunTo(start, 1.85);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(hand->IsAnimRunning());
  RunTo(start, 1.95);
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(hand->IsAnimRunning());
  RunTo(start, 2.25);
  EXPECT_TRUE(Pressed()) << "the repeat presses a third of the way in, 1.9 + 0.3 s";
}

TEST_F(WidgetGuideHandTest, StopDuringThePauseCancelsTheRepeatAndLeavesTheHandHidden) {
  const double start = engine::Time::time();
  hand->StartTapAnim({400, 700}, 0.9f);
  RunTo(start, 1.3);
  ASSERT_FALSE(Shown());
  hand->StopGuideAnim();
  // The stop falls in the hidden second from 0.9 to 1.9 s. A surviving loop would start taps at
  // 1.9 and 3.8 s, so at 4.0 s the hand would be visible.
  RunTo(start, 4.0);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(hand->IsAnimRunning());
  EXPECT_FALSE(hand->currentCoroutine.IsRunning());
}

TEST_F(WidgetGuideHandTest, ADelayedTapStartsAfterItsDelay) {
  const double start = engine::Time::time();
  // Hidden first, so that becoming visible can only come from the delayed tap at 0.5 s.
  hand->HideHand();
  hand->StartTapAnimCoroutine({300, 300}, 0.9f, 0.5f);
  RunTo(start, 0.45);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(hand->currentCoroutine.IsRunning());
  RunTo(start, 0.55);
  EXPECT_TRUE(Shown());
  hand->StopGuideAnim();
  Frames(1);
  EXPECT_FALSE(Shown());
}

TEST_F(WidgetGuideHandTest, ADragPressesMovesAlongThePathAndReleases) {
  const std::vector<engine::Vector3> path = {{200, 400}, {600, 400}, {600, 800}};
  const double start = engine::Time::time();
  // The drag spends 0.5 s before the press and 0.5 s pressed at the start, moves from 1.0 to 3.0
  // s, then releases at 3.5 s and hides at 4.0 s. Both legs are 400 long, so half the time ends at
  // the corner.
  hand->StartMoveAnim(path, 2.0f);
  Frames(1, 0.01);
  EXPECT_TRUE(Near(hand->node()->rect().position(), {200, 400}));
  EXPECT_FALSE(Pressed());
  RunTo(start, 0.55);
  EXPECT_TRUE(Pressed());
  EXPECT_TRUE(Near(hand->node()->rect().position(), {200, 400})) << "it waits pressed before moving";
  RunTo(start, 2.0);  // half of the path: the corner
  EXPECT_TRUE(Near(hand->node()->rect().position(), {600, 400}, 3.0f));
  RunTo(start, 3.0);
  EXPECT_TRUE(Near(hand->node()->rect().position(), {600, 800}, 1.0f));
  EXPECT_TRUE(Pressed());
  RunTo(start, 3.55);
  EXPECT_FALSE(Pressed());
  EXPECT_TRUE(Shown());
  RunTo(start, 4.05);
  EXPECT_FALSE(Shown());
}

TEST_F(WidgetGuideHandTest, AMoveOnlyNeverPresses) {
  const std::vector<engine::Vector3> path = {{200, 400}, {600, 400}};
  const double start = engine::Time::time();
  hand->StartOnlyMoveAnim(path, 1.0f);
  bool pressed = false;
  // Checks after every frame, since a short press could fall between two spaced checks. The 2 s
  // also cover the hidden time after the 1 s move.
  while (engine::Time::time() - start < 2.0) {
    Frames(1, 0.01);
    pressed = pressed || Pressed();
  }
  EXPECT_FALSE(pressed);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(Near(hand->node()->rect().position(), {600, 400}, 1.0f));
}

TEST_F(WidgetGuideHandTest, ADelayedDragUsesUpARepeatAndTheLastOneDoesNotRepeat) {
  hand->loopCount = 1;
  const double start = engine::Time::time();
  hand->StartMoveAnimCoroutine({{200, 400}, {300, 400}}, 0.5f, 0.1f);
  // The repeat is taken off as soon as the call is made, before the 0.1 s delay has passed.
  EXPECT_EQ(hand->loopCount, 0);
  RunTo(start, 2.75);  // 0.1 + 0.5 + 0.5 + 0.5 + 0.5 + 0.5 s: the drag is over
  EXPECT_FALSE(Shown());
  RunTo(start, 5.0);
  EXPECT_FALSE(Shown()) << "no repeat once loopCount is used up";
  EXPECT_FALSE(hand->IsAnimRunning());
}

}  // namespace
}  // namespace widget_test
