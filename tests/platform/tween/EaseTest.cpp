/*
 * Checks the easing function against a table of known points and then at its two ends. The table
 * rows are compared with a small tolerance, while the second test asks for exact values, because a
 * finished tween should land on its end value and not just near it. Rows may override the
 * overshoot and period, which otherwise take the engine's defaults.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

using engine::Ease;

namespace {

// For the flash curves, overshoot is the number of flashes: at the end of the duration 2 flashes
// give 0 and 3 give 1.
struct EaseCase {
  Ease ease;
  float fraction;  // of the duration
  float expected;
  float overshoot = engine::kDefaultEaseOvershoot;
  float period = engine::kDefaultEasePeriod;
};

// Known points of each curve; evaluated over a 2-second duration so the time is divided by it.
const EaseCase kCases[] = {
    {Ease::Linear, 0, 0},
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::Linear, 1, 1},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::InQuad, 1, 1},
    {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 1, 1},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.5f, 0.5f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.5f, 0.5f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InExpo, 0, 0},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::InExpo, 1, 1},
    {Ease::OutExpo, 0, 0},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::OutExpo, 1, 1},
    {Ease::InOutExpo, 0, 0},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InOutExpo, 0.5f, 0.5f},
    {Ease::InOutExpo, 0.75f, 0.984375f},
    {Ease::InOutExpo, 1, 1},
    {Ease::InBack, 0, 0},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::InBack, 1, 1},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::OutBack, 1, 1},
    {Ease::OutBack, 0.5f, 0.875f, 0.0f},  // no overshoot: the cubic
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InOutBack, 1, 1},
    // Flash: the overshoot counts the flashes; two flashes go up and back down.
    {Ease::Flash, 0, 0, 2},
    {Ease::Flash, 0.25f, 0.5f, 2},
    {Ease::Flash, 0.5f, 1, 2},
    {Ease::Flash, 0.75f, 0.5f, 2},
    {Ease::Flash, 1, 0, 2},
    {Ease::Flash, 1, 1, 3},
    {Ease::InFlash, 0.25f, 0.25f, 2},
    {Ease::InFlash, 0.75f, 0.25f, 2},
    {Ease::OutFlash, 0.25f, 0.75f, 2},
    {Ease::InOutFlash, 0.125f, 0.125f, 2},
    {Ease::InOutFlash, 0.25f, 0.5f, 2},
    // A positive period fades the later flashes, a negative one the earlier ones.
    {Ease::Flash, 0.125f, 0.375f, 4, 1},
    {Ease::Flash, 0.875f, 0, 4, 1},
    {Ease::Flash, 0.125f, 0.125f, 4, -1},
};

TEST(EaseTest, KnownPointsOfEachCurve) {
  for (const auto& c : kCases) {
    // The fraction is scaled to the 2-second duration. InQuad at 0.5 is evaluated at 1 s of 2 s
    // and gives 0.5 squared, 0.25; OutQuad at 0.25 gives 1 - 0.75 squared, 0.4375.
    float v = engine::EvaluateEase(c.ease, c.fraction * 2.0f, 2.0f, c.overshoot, c.period);
    EXPECT_NEAR(v, c.expected, 1e-5f) << engine::EaseName(c.ease) << " at " << c.fraction << " (overshoot "
                                      << c.overshoot << ", period " << c.period << ")";
  }
}

// Flash curves are left out because an even number of flashes ends at 0, not at 1.
TEST(EaseTest, EveryCurveButFlashEndsExactlyAtZeroAndOne) {
  for (Ease e :
       {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
        Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, Ease::InBack, Ease::OutBack, Ease::InOutBack}) {
    EXPECT_EQ(engine::EvaluateEase(e, 0, 0.7f), 0.0f) << engine::EaseName(e);
    // Time and duration are the same float, so their ratio is exactly 1 and the curve must add no
    // rounding of its own.
    EXPECT_EQ(engine::EvaluateEase(e, 0.7f, 0.7f), 1.0f) << engine::EaseName(e);
  }
  // Dividing 0 by 0 would give NaN, so a zero duration needs its own answer.
  EXPECT_EQ(engine::EvaluateEase(Ease::InQuad, 0, 0), 1.0f) << "a zero duration is at its end";
}

}  // namespace
