// LoadingGameView: shown and closed through its context, the icon circling its centre at
// radius 50, one turn every 2 s, clockwise on screen, and the close buttons.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ViewStackFixture.h"
#include "launch/scenes/LoadingGameContext.h"
#include "launch/scenes/LoadingGameView.h"
#include "launch/scenes/SceneComponents.h"
#include "platform/widgets/Button.h"

namespace {

// The component's "icon", "centerBtn" and "okBtn" values are node paths below the view's root, so
// renaming or moving a child here means changing its path too. The icon rests at (10, 20) inside
// Spinner, not at the origin, so a ring drawn round the parent's origin would fail the offset
// checks.
constexpr const char* kTemplate = R"({"root": {
  "name": "LoadingGameView",
  "components": [{"type": "LoadingGameView", "icon": "Spinner/Icon", "centerBtn": "Center", "okBtn": "Ok"}],
  "children": [
    {"name": "Spinner", "rect": {"sizeDelta": [300, 300]},
     "children": [{"name": "Icon", "rect": {"anchoredPosition": [10, 20], "sizeDelta": [40, 40]}}]},
    {"name": "Center", "rect": {"sizeDelta": [100, 50]}, "components": [{"type": "Button"}]},
    {"name": "Ok", "rect": {"sizeDelta": [100, 50]}, "components": [{"type": "Button"}]}
  ]}})";

// Must equal the icon's anchoredPosition in kTemplate, because IconOffset subtracts it to measure
// from the centre of the circle.
const engine::Vector2 kCentre{10, 20};

class LoadingGameViewTest : public viewstack_test::ViewStackTest {
protected:
  void SetUp() override {
    ViewStackTest::SetUp();
    RegisterSceneViews();
    AddRaw(UIType::LoadingGameView, kTemplate);
  }
  // Null until a showing has created the view, so a test has to call PushTip before it uses Cover
  // or IconOffset.
  LoadingGameView* Cover() { return dynamic_cast<LoadingGameView*>(View(UIType::LoadingGameView)); }
  engine::Vector2 IconOffset() {
    engine::Vector2 p = Cover()->icon->rect().localPosition();
    return {p.x - kCentre.x, p.y - kCentre.y};
  }
  static float Length(engine::Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
};

TEST(LoadingGameIconRing, TwelvePointsAtRadiusFiftyClockwiseFromStraightUp) {
  const auto ring = LoadingGameView::IconRing({100, 200});
  // Twelve steps of 30 degrees need thirteen points: the last repeats the first, which closes the
  // loop without a jump.
  ASSERT_EQ(ring.size(), 13u);
  EXPECT_NEAR(ring[0].x, 100, 1e-3);
  EXPECT_NEAR(ring[0].y, 250, 1e-3);
  EXPECT_NEAR(ring[1].x, 100 + 50 * std::sin(M_PI / 6), 1e-3);  // -30 degrees: towards +x
  EXPECT_NEAR(ring[1].y, 200 + 50 * std::cos(M_PI / 6), 1e-3);
  EXPECT_NEAR(ring[3].x, 150, 1e-3);
  EXPECT_NEAR(ring[3].y, 200, 1e-3);
  EXPECT_NEAR(ring[6].y, 150, 1e-3);
  EXPECT_NEAR(ring[12].x, ring[0].x, 1e-6);
  EXPECT_NEAR(ring[12].y, ring[0].y, 1e-6);
  for (const auto& p : ring) EXPECT_NEAR(std::hypot(p.x - 100, p.y - 200), 50, 1e-3);
}

TEST_F(LoadingGameViewTest, TheIconCirclesItsCentreOnceEveryTwoSeconds) {
  LoadingGameContext::PushTip();
  ASSERT_NE(Cover(), nullptr);
  EXPECT_TRUE(Cover()->node()->activeSelf());
  EXPECT_NEAR(IconOffset().x, 0, 1e-3);
  EXPECT_NEAR(IconOffset().y, 50, 1e-3);
  struct Sample {
    double at;
    engine::Vector2 offset;
  };
  double now = 0;
  const double dt = 1.0 / 100.0;
  for (const Sample& s : {Sample{0.5, {50, 0}}, Sample{1.0, {0, -50}}, Sample{1.5, {-50, 0}}, Sample{2.5, {50, 0}},
                          Sample{4.0, {0, 50}}}) {
    // The half-frame margin absorbs the rounding that builds up in now. For the sample at 0.5,
    // fifty steps of 0.01 may sum to slightly less than 0.5, and a plain now < s.at would then
    // step a 51st frame.
    while (now + dt / 2 < s.at) {
      Frames(1, dt);
      now += dt;
      // Between ring points the icon cuts the chord: never further than 50, at least 50 cos 15.
      EXPECT_LE(Length(IconOffset()), 50.01f);
      EXPECT_GE(Length(IconOffset()), 50 * std::cos(M_PI / 12) - 0.01);
    }
    // At 2 s a turn, 0.5 s is a quarter turn and 2.5 s one and a quarter, so both expect (50, 0).
    // A frame moves the icon about 1.55 units, so a lag of one whole frame already breaks the
    // tolerance of 1.0.
    EXPECT_NEAR(IconOffset().x, s.offset.x, 1.0) << "at " << s.at;
    EXPECT_NEAR(IconOffset().y, s.offset.y, 1.0) << "at " << s.at;
  }
}

TEST_F(LoadingGameViewTest, PopHidesTheViewAndStopsTheIconAndAnotherShowingKeepsTheCentre) {
  LoadingGameContext::PushTip();
  Run(0.3);
  LoadingGameContext::Pop();
  EXPECT_EQ(Stack().GetCount(), 0u);
  EXPECT_FALSE(Cover()->node()->activeSelf());
  const engine::Vector2 stopped = IconOffset();
  // Half a second would carry a running icon another quarter turn, far beyond the tolerance below.
  Run(0.5);
  EXPECT_NEAR(IconOffset().x, stopped.x, 1e-4);
  EXPECT_NEAR(IconOffset().y, stopped.y, 1e-4);
  LoadingGameContext::PushTip();
  // The first showing left the icon about 54 degrees round the ring. Taking the centre from that
  // position would shift the new ring, so these two checks need the original centre as well as a
  // restart at the top.
  EXPECT_NEAR(IconOffset().x, 0, 1e-3);
  EXPECT_NEAR(IconOffset().y, 50, 1e-3);
}

TEST_F(LoadingGameViewTest, TheCentreAndOkButtonsCloseIt) {
  for (const char* name : {"Center", "Ok"}) {
    SCOPED_TRACE(name);
    LoadingGameContext::PushTip();
    // The count of 1 in the second round also shows that the first button really emptied the
    // stack.
    ASSERT_EQ(Stack().GetCount(), 1u);
    engine::Node* buttonNode = Cover()->node()->Find(name);
    ASSERT_NE(buttonNode, nullptr);
    buttonNode->GetComponent<engine::Button>()->onClick();
    EXPECT_EQ(Stack().GetCount(), 0u);
    EXPECT_FALSE(Cover()->node()->activeSelf());
  }
}

}  // namespace
