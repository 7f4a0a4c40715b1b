// Zoom and pan on the real play scene: pinches with two injected touches, one-finger pans,
// and the bounds both pictures share.

#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "platform/widgets/input/Input.h"
#include "play/PictureZoom.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Text.h"
#include "play/GameItem.h"

namespace playtest {
namespace {

using Games::Lumora::GameItem;

class ControllerZoomTest : public PlayTest {
protected:
  // An idle guide time of 0 turns the idle guides off, so none comes up in the middle of a
  // gesture.
  void StartPlain() {
    StartLevel(1, [](peskel::GameConfigLevel& level) { level.SetNoClickGuideTime(0); });
  }
  // Any number but 1 gives the second picture. The pointer is followed without a check, so a level
  // must have been started first.
  GameItem& Item(int n) { return *(n == 1 ? Controller().item1 : Controller().item2).get(); }
  engine::Vector2 Centre(int n) { return Item(n).node()->rect().position(); }
};

TEST_F(ControllerZoomTest, PinchOfTwoHundredPixelsRaisesTheZoomByOne) {
  StartPlain();
  // The fingers start 300 apart and end 500 apart. The zoom follows the 200 pixels gained, not the
  // ratio of the distances, which would give only about 1.67.
  Pinch(Centre(1) - engine::Vector2{150, 0}, Centre(1) + engine::Vector2{150, 0}, 200);
  EXPECT_NEAR(Controller().lastScale(), 2.0f, 0.01f);
  // lastScale holds the new zoom right after the pinch; the nodes' own scale and the label are
  // read after a short run.
  Run(0.3);
  for (int n : {1, 2}) {
    SCOPED_TRACE("picture " + std::to_string(n));
    EXPECT_NEAR(Item(n).scale, 2.0f, 0.01f);
    EXPECT_NEAR(Item(n).node()->rect().localScale().x, 2.0f, 0.01f);
    ASSERT_TRUE(Item(n).zoom);
    EXPECT_TRUE(Item(n).zoom->activeSelf());
    EXPECT_EQ(Item(n).zoomText->text(), "200%");
  }
}

TEST_F(ControllerZoomTest, ZoomStaysWithinOneAndThree) {
  struct Case {
    float startZoom, widen, expected;
  };
  // At one zoom step per 200 pixels the cases would reach 4, 4, -1 and 0 without the bounds, so
  // each one goes past the limit it is expected to stop at.
  for (const Case c : {Case{1, 600, 3}, Case{2, 400, 3}, Case{2, -600, 1}, Case{1, -200, 1}}) {
    SCOPED_TRACE("from " + std::to_string(c.startZoom) + " widened by " + std::to_string(c.widen));
    StartPlain();
    Controller().SetScale(c.startZoom, false);
    // A closing pinch needs room: from 800 apart, 600 less still leaves the fingers 200 apart.
    // Opening ones start at 200.
    const float half = c.widen < 0 ? 400 : 100;
    Pinch(Centre(2) - engine::Vector2{half, 0}, Centre(2) + engine::Vector2{half, 0}, c.widen);
    EXPECT_NEAR(Controller().lastScale(), c.expected, 0.001f);
    for (int n : {1, 2}) EXPECT_NEAR(Item(n).scale, c.expected, 0.001f);
  }
}

TEST_F(ControllerZoomTest, AtZoomTwoAPictureSixHundredWidePansAtMostThreeHundred) {
  StartPlain();
  for (int n : {1, 2}) Item(n).node()->rect().SetSizeDelta({600, 400});
  Controller().ResetGame();
  WaitForCover();
  Controller().SetScale(2, false);
  // At zoom 2 a picture is larger than its unzoomed size by that size once more, half of it on
  // each side: 600 / 2 = 300 and 400 / 2 = 200.
  for (int n : {1, 2}) EXPECT_EQ(Item(n).maxPos, (engine::Vector2{300, 200}));

  struct Case {
    engine::Vector2 drag, expected;
  };
  // The pictures are not put back between cases, so each drag starts where the last one stopped: 0
  // + 500 is held at 300, 300 - 900 at -300. The vertical drags then keep x at -300 while y goes
  // to 200 and on to -200.
  for (const Case c : {Case{{500, 0}, {300, 0}}, Case{{-900, 0}, {-300, 0}}, Case{{0, 600}, {-300, 200}},
                       Case{{0, -900}, {-300, -200}}}) {
    WaitPastInputGuard();
    const engine::Vector2 from = EmptyPoint(1);
    Drag(from, from + c.drag, 6);
    for (int n : {1, 2}) {
      SCOPED_TRACE("picture " + std::to_string(n) + " after a drag by " + std::to_string(c.drag.x) + "," +
                   std::to_string(c.drag.y));
      EXPECT_NEAR(Item(n).offset().x, c.expected.x, 0.01f);
      EXPECT_NEAR(Item(n).offset().y, c.expected.y, 0.01f);
    }
  }
}

TEST_F(ControllerZoomTest, AtZoomOneAPanPutsThePicturesBack) {
  StartPlain();
  Controller().SetScale(2, false);
  const engine::Vector2 from = EmptyPoint(1);
  Drag(from, from + engine::Vector2{200, 0}, 4);
  ASSERT_GT(Item(1).offset().x, 0);
  Controller().SetScale(1, false);
  // Set by hand because the pictures should be off their place at zoom 1. A plain pan would take
  // them from 40 to 190; the drag has to bring them to 0 instead.
  for (int n : {1, 2}) Item(n).node()->rect().SetAnchoredPosition({40, 0});  // left over by an earlier pan
  WaitPastInputGuard();
  Drag(EmptyPoint(1), EmptyPoint(1) + engine::Vector2{150, 0}, 4);
  for (int n : {1, 2}) EXPECT_EQ(Item(n).offset(), (engine::Vector2{0, 0}));
}

TEST_F(ControllerZoomTest, TheWheelZoomsBothPicturesAboutThePointer) {
  StartPlain();
  // Off the centre of the second picture; a press leaves the pointer there.
  const engine::Vector2 pointer = Centre(2) + engine::Vector2{220, -140};
  Tap(pointer);
  // The point of the picture that lies under the pointer before zooming. Finding the same point
  // there afterwards is what zooming about the pointer means.
  const std::optional<engine::Vector2> under = Item(2).PointUnder(pointer);
  ASSERT_TRUE(under.has_value());
  for (int step = 0; step < 4; ++step) {
    engine::Input::InjectWheel(1);
    Frames(3);
  }
  Run(0.3);
  const float expected = 1 + 4 * Games::Lumora::PictureZoom::kStepScale;
  EXPECT_NEAR(Controller().lastScale(), expected, 1e-4f);
  for (int n : {1, 2}) {
    SCOPED_TRACE("picture " + std::to_string(n));
    EXPECT_NEAR(Item(n).node()->rect().localScale().x, expected, 1e-3f);
    EXPECT_EQ(Item(n).zoomText->text(), "200%");
  }
  // The pointer is off the centre, so holding its point in place has to shift the picture. The
  // first picture takes the same offset although the pointer is not over it.
  EXPECT_NE(Item(2).offset(), (engine::Vector2{0, 0}));
  EXPECT_EQ(Item(1).offset(), Item(2).offset());
  const std::optional<engine::Vector2> still = Item(2).PointUnder(pointer);
  ASSERT_TRUE(still.has_value());
  EXPECT_NEAR(still->x, under->x, 0.5f);
  EXPECT_NEAR(still->y, under->y, 0.5f);

  // Back down to zoom 1 the pictures are centred again.
  engine::Input::InjectWheel(-10);
  Run(0.3);
  // Ten steps down from four steps up would end below 1, so the lower bound stops the zoom.
  EXPECT_NEAR(Controller().lastScale(), 1, 1e-4f);
  for (int n : {1, 2}) EXPECT_EQ(Item(n).offset(), (engine::Vector2{0, 0}));
}

TEST_F(ControllerZoomTest, PlusAndMinusZoomAboutTheCentre) {
  StartPlain();
  const float step = Games::Lumora::PictureZoom::kStepScale;
  struct Case {
    int key;
    float expected;
  };
  // The zoom carries over from case to case: three keys raise it by a step each, then two lower
  // it, so the order of the cases matters.
  for (const Case c : {Case{61, 1 + step}, Case{43, 1 + 2 * step}, Case{270, 1 + 3 * step}, Case{45, 1 + 2 * step},
                       Case{269, 1 + step}}) {
    SCOPED_TRACE("key " + std::to_string(c.key));
    engine::Input::InjectKey(static_cast<engine::KeyCode>(c.key), true);
    engine::Input::InjectKey(static_cast<engine::KeyCode>(c.key), false);
    Run(0.3);
    EXPECT_NEAR(Controller().lastScale(), c.expected, 1e-4f);
    for (int n : {1, 2}) {
      EXPECT_NEAR(Item(n).node()->rect().localScale().x, c.expected, 1e-3f);
      EXPECT_EQ(Item(n).offset(), (engine::Vector2{0, 0}));
    }
  }
}

}  // namespace
}  // namespace playtest
