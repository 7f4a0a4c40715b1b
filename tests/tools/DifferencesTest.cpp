#include <gtest/gtest.h>

#include <ostream>

#include "levelgen/Differences.h"

namespace {

using namespace levelgen;

struct AroundCase {
  PixelBox box;
  DiffRect expected;
};
void PrintTo(const AroundCase& c, std::ostream* os) {
  *os << "box (" << c.box.x0 << ", " << c.box.y0 << ")-(" << c.box.x1 << ", " << c.box.y1 << ") -> centre ("
      << c.expected.x << ", " << c.expected.y << ") " << c.expected.w << " x " << c.expected.h;
}

class RectAroundTest : public ::testing::TestWithParam<AroundCase> {};

TEST_P(RectAroundTest, CoversTheBoxWithAtLeastFortyUnitsAndEvenSides) {
  const AroundCase c = GetParam();
  const DiffRect r = RectAround(c.box);
  EXPECT_EQ(r, c.expected);
  const PixelBox covered = PixelsOf(r);
  EXPECT_LE(covered.x0, c.box.x0);
  EXPECT_LE(covered.y0, c.box.y0);
  EXPECT_GE(covered.x1, c.box.x1);
  EXPECT_GE(covered.y1, c.box.y1);
  // The pixel view and the geometric view of the rectangle agree at its edges.
  EXPECT_TRUE(CoversPixel(r, covered.x0, covered.y0));
  EXPECT_TRUE(CoversPixel(r, covered.x1 - 1, covered.y1 - 1));
  EXPECT_FALSE(CoversPixel(r, covered.x0 - 1, covered.y0));
  EXPECT_FALSE(CoversPixel(r, covered.x1, covered.y1 - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, RectAroundTest,
    ::testing::Values(
        // a large box keeps its size; an odd width grows by one
        AroundCase{{100, 200, 161, 300}, {131, 250, 62, 100, 0}},
        // a small box grows to 40 x 40 about its centre
        AroundCase{{500, 400, 510, 430}, {505, 415, 40, 40, 0}},
        // at the picture's edges the rectangle stays inside
        AroundCase{{0, 0, 12, 12}, {20, 20, 40, 40, 0}},
        AroundCase{{1030, 770, 1040, 780}, {1020, 760, 40, 40, 0}}));

TEST(DiffRectGeometry, RotatedRectangleCoversAlongItsOwnAxes) {
  // 100 x 20 about (500, 300), turned 90 degrees: it stands upright.
  const DiffRect r{500, 300, 100, 20, 90};
  EXPECT_TRUE(CoversPixel(r, 500, 260));
  EXPECT_TRUE(CoversPixel(r, 500, 340));
  EXPECT_FALSE(CoversPixel(r, 540, 300));
  // 45 degrees counter-clockwise on screen: the long axis runs up to the right.
  const DiffRect d{500, 300, 100, 10, 45};
  EXPECT_TRUE(CoversPixel(d, 530, 268));
  EXPECT_FALSE(CoversPixel(d, 530, 330));
}

TEST(DiffRectGeometry, OverlapTakesRotationIntoAccount) {
  const DiffRect a{100, 100, 40, 40, 0};
  EXPECT_TRUE(Overlap(a, {130, 100, 40, 40, 0}));
  EXPECT_FALSE(Overlap(a, {140, 100, 40, 40, 0}));  // touching edges share no area
  // Near the corner: apart upright, but a long thin diagonal reaches in.
  EXPECT_FALSE(Overlap(a, {160, 160, 40, 40, 0}));
  EXPECT_TRUE(Overlap(a, {160, 160, 200, 10, -45}));
}

TEST(DifferenceKinds, NamesRoundTrip) {
  for (DifferenceKind k : kAllDifferenceKinds) EXPECT_EQ(KindFromName(KindName(k)), k);
  EXPECT_EQ(KindName(DifferenceKind::Recoloured), "recoloured");
  EXPECT_FALSE(KindFromName("rotated").has_value());
}

}  // namespace
