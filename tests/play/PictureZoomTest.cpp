// The zoom and pan rules, without a scene.

#include <gtest/gtest.h>

#include "play/PictureZoom.h"

namespace {

namespace Zoom = Games::Lumora::PictureZoom;
using engine::Vector2;

// Checks the arithmetic of zooming and panning: the pinch sets a scale, the scale bounds the pan,
// and the offset is corrected so that the pinched point stays put.
TEST(PictureZoomTest, APinchOfTwoHundredPixelsRaisesTheZoomByOneAndTheZoomStaysWithinOneAndThree) {
  // The change in finger distance is divided by 200 and added: 1 + (300 - 100) / 200 = 2. Closing
  // the fingers subtracts in the same way.
  EXPECT_FLOAT_EQ(Zoom::PinchScale(1, 100, 300), 2);
  EXPECT_FLOAT_EQ(Zoom::PinchScale(2, 300, 100), 1);
  for (const auto& [in, out] : {std::pair{0.5f, 1.0f}, {1.7f, 1.7f}, {3.2f, 3.0f}}) EXPECT_FLOAT_EQ(Zoom::Clamp(in), out);
}

TEST(PictureZoomTest, AtZoomTwoAPictureSixHundredWidePansAtMostThreeHundred) {
  // The bound is half of what the zoom adds to the size: 600 * (2 - 1) / 2 = 300 and 400 * (2 - 1)
  // / 2 = 200. At zoom 1 nothing overhangs, so no pan is left.
  const Vector2 bound = Zoom::MaxPos({600, 400}, 2);
  EXPECT_EQ(bound, (Vector2{300, 200}));
  EXPECT_EQ(Zoom::MaxPos({600, 400}, 1), (Vector2{0, 0}));
  struct Case {
    Vector2 offset, expected;
  };
  // Each axis is limited on its own and keeps its sign.
  for (const Case c : {Case{{500, 0}, {300, 0}}, Case{{-900, 50}, {-300, 50}}, Case{{10, -900}, {10, -200}}})
    EXPECT_EQ(Zoom::ClampOffset(c.offset, bound), c.expected);
}

TEST(PictureZoomTest, ZoomingAboutAPointKeepsThatPointWhereItIs) {
  struct Case {
    Vector2 offset;
    float scale, newScale;
    Vector2 point;
  };
  for (const Case c : {Case{{0, 0}, 1, 2, {100, -50}}, Case{{-40, 30}, 2, 1.5f, {-200, 120}},
                       Case{{10, 10}, 1.25f, 3, {0, 0}}}) {
    // A picture point is shown at offset + point * scale, and that sum must not change. In the
    // first case x is 0 + 100 * 1 = 100, so at zoom 2 the offset has to become 100 - 100 * 2 =
    // -100.
    const Vector2 after = Zoom::OffsetAbout(c.offset, c.scale, c.newScale, c.point);
    const Vector2 before = c.offset + c.point * c.scale;
    const Vector2 now = after + c.point * c.newScale;
    EXPECT_NEAR(now.x, before.x, 1e-4f);
    EXPECT_NEAR(now.y, before.y, 1e-4f);
  }
}

}  // namespace
