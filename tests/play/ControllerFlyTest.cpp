// The fly effect of a find: straight to its marker, or first around a circle beside where it
// started, turning one way on the right half of the screen and the other way on the left.

#include <gtest/gtest.h>

#include <cmath>

#include "PlayTestSupport.h"
#include "platform/scene/Node.h"

namespace playtest {
namespace {

class ControllerFlyTest : public PlayTest {
protected:
  engine::Node* Layer() { return Controller().effectLayer.get(); }
  engine::Node* Flying() {
    for (std::size_t i = 0; i < Layer()->childCount(); ++i)
      if (Layer()->GetChild(i)->name() == "FlyEffect" && !Layer()->GetChild(i)->IsDestroyed())
        return Layer()->GetChild(i);
    return nullptr;
  }
  engine::Vector2 World(engine::Vector2 local) { return Layer()->rect().TransformPoint(local); }
};

TEST_F(ControllerFlyTest, StraightFlightLandsOnceAfterItsTime) {
  StartLevel(1, [](peskel::GameConfigLevel& level) { level.SetNoClickGuideTime(0); });
  int landed = 0;
  const engine::Vector2 to{-200, -700};
  Controller().ShowClickEffect(0.5f, World({100, 100}), World(to), false, [&] { ++landed; });
  ASSERT_NE(Flying(), nullptr);
  Run(0.45);
  EXPECT_EQ(landed, 0);
  Run(0.1);
  EXPECT_EQ(landed, 1);
  EXPECT_NEAR(Flying()->rect().localPosition().x, to.x, 0.5f);
  EXPECT_NEAR(Flying()->rect().localPosition().y, to.y, 0.5f);
  Run(0.6);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(Flying(), nullptr) << "the effect is removed 0.5 s after landing";
}

TEST_F(ControllerFlyTest, CircleGoesAroundACentreHalfAUnitTowardsTheMiddleThenOn) {
  StartLevel(1, [](peskel::GameConfigLevel& level) { level.SetNoClickGuideTime(0); });
  constexpr float unit = 100;  // one unit of the circle in the effect layer
  struct Case {
    float fromX;
    float lastDegrees;  // the turn of the last of the 12 points
  };
  for (const Case c : {Case{300, 30 * 11 - 90}, Case{-300, 90 - 30 * 11}}) {
    SCOPED_TRACE("from x " + std::to_string(c.fromX));
    const engine::Vector2 from{c.fromX, 200};
    const engine::Vector2 centre{c.fromX > 0 ? c.fromX - unit / 2 : c.fromX + unit / 2, 200};
    const float r = c.lastDegrees * 3.14159265f / 180;
    const engine::Vector2 last = centre + engine::Vector2{-std::sin(r) * unit, std::cos(r) * unit};
    int landed = 0;
    Controller().ShowClickEffect(0.5f, World(from), World({0, -700}), true, [&] { ++landed; });
    engine::Node* effect = Flying();
    ASSERT_NE(effect, nullptr);
    // Around the circle in 0.5 s (the tween starts with the next frame): every point of the
    // path lies on the circle or on a chord of it, and it ends at the twelfth point.
    float farthest = 0;
    bool reached = false;
    for (int frame = 0; frame < 34 && !reached; ++frame) {
      Frames(1);
      farthest = std::max(farthest, engine::Vector2::Distance(effect->rect().localPosition(), centre));
      reached = engine::Vector2::Distance(effect->rect().localPosition(), last) < 1.0f;
    }
    EXPECT_TRUE(reached) << "did not come to the last point of the circle";
    EXPECT_NEAR(farthest, unit, 0.5f) << "the path leaves the circle";
    EXPECT_EQ(landed, 0);
    Run(0.55);
    EXPECT_EQ(landed, 1);
    Run(0.6);
  }
}

}  // namespace
}  // namespace playtest
