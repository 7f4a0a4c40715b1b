/*
 * Evaluates keyframe tracks at chosen times and maps an animator state's running time to a time
 * inside its clip. No nodes, frames or host are involved; the tests build tracks and clips
 * directly and compare plain numbers.
 */
#include "platform/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <vector>

using engine::AnimationClip;
using engine::AnimationTrack;
using engine::Vector2;

namespace {

struct Sample {
  float time;
  float expected;
};

TEST(AnimationTrackTest, FloatsInterpolateLinearlyAndHoldOutsideTheirKeys) {
  // Keys given out of order; 2 -> 4 is a step (two keys at 2).
  auto track = AnimationTrack::Floats("", "rotation", {{1, 10}, {0, 0}, {2, 30}, {2, 40}, {3, 0}});
  // At 1.5 the value is halfway from 10 to 30. At 1.999 it is 10 + 20 * 0.999 = 29.98, still
  // heading for the first key at 2, while exactly at 2 the later key wins with 40.
  const std::vector<Sample> cases = {
      {-1, 0}, {0, 0}, {0.25f, 2.5f}, {0.5f, 5}, {1, 10}, {1.5f, 20},
      {1.999f, 29.98f}, {2, 40}, {2.5f, 20}, {3, 0}, {10, 0},
  };
  for (const auto& c : cases) {
    auto v = track.Evaluate(c.time);
    ASSERT_TRUE(v.has_value());
    EXPECT_NEAR(v->x, c.expected, 1e-4) << "at " << c.time;
  }
}

TEST(AnimationTrackTest, VectorsInterpolateEachAxis) {
  auto track = AnimationTrack::Vectors("Panel", "scale", {{0, {0.8f, 2}}, {0.5f, {1, 0}}});
  EXPECT_TRUE(track.isVector);
  // A quarter of the way: x is 0.8 + 0.2 / 4 = 0.85 and y is 2 - 2 / 4 = 1.5.
  auto mid = track.Evaluate(0.125f);
  ASSERT_TRUE(mid.has_value());
  EXPECT_NEAR(mid->x, 0.85f, 1e-5);
  EXPECT_NEAR(mid->y, 1.5f, 1e-5);
  EXPECT_EQ(*track.Evaluate(-3), (Vector2{0.8f, 2}));
  EXPECT_EQ(*track.Evaluate(7), (Vector2{1, 0}));
}

TEST(AnimationTrackTest, OneKeyHoldsAndNoKeysGiveNothing) {
  auto one = AnimationTrack::Floats("", "active", {{0.3f, 1}});
  EXPECT_EQ(one.Evaluate(0)->x, 1);
  EXPECT_EQ(one.Evaluate(5)->x, 1);
  AnimationTrack none;
  EXPECT_FALSE(none.Evaluate(0).has_value());
}

TEST(AnimationClipTest, ClipTimeWrapsLoopsAndHoldsOtherClips) {
  struct Case {
    float length;
    bool loop;
    double stateTime;
    float expected;
  };
  // A loop wraps into [0, length): 2 becomes 0, 5 becomes 1 and -0.5 becomes 1.5. Other clips are
  // clamped to 0..length. Length 0 gives 0 either way, so the wrap must not divide by it.
  const std::vector<Case> cases = {
      {2, false, -1, 0}, {2, false, 0.5, 0.5f}, {2, false, 2, 2}, {2, false, 9, 2},
      {2, true, 0.5, 0.5f}, {2, true, 2, 0},  {2, true, 5, 1},  {2, true, -0.5, 1.5f},
      {0, true, 3, 0},   {0, false, 3, 0},
  };
  for (const auto& c : cases) {
    AnimationClip clip;
    clip.length = c.length;
    clip.loop = c.loop;
    EXPECT_NEAR(clip.ClipTime(c.stateTime), c.expected, 1e-6)
        << "length " << c.length << (c.loop ? " loop" : "") << " at " << c.stateTime;
  }
}

}  // namespace
