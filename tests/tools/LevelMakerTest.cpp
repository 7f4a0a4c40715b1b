/*
 * Generates levels from fixed seeds and compares the pixels of each picture pair with the
 * differences the generator reports. The parameterised tests run for several themes, counts and
 * difficulties and look at the placement, visibility and spread of the changes. The remaining
 * tests cover repeatability, the mix of kinds and refused requests. Nothing is compared with
 * stored pictures, so a change to the artwork passes as long as these rules hold.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <set>

#include "PairChecks.h"
#include "levelgen/ColourVision.h"
#include "levelgen/LevelMaker.h"
#include "levelgen/Themes.h"

namespace {

using namespace levelgen;

// An empty list gives an empty string, so comparing with "" passes without problems and otherwise
// prints all of them.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The bounding box of the differing pixels a rectangle covers.
PixelBox ChangedIn(const Picture& a, const Picture& b, const DiffRect& r) {
  // Starts inverted so that the first changed pixel sets all four sides. The x + 1 and y + 1 make
  // the far sides exclusive; with no changed pixel the box stays inverted.
  PixelBox box{INT_MAX, INT_MAX, -1, -1};
  const PixelBox area = PixelsOf(r).Clamped();
  for (int y = area.y0; y < area.y1; ++y) {
    for (int x = area.x0; x < area.x1; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
    }
  }
  return box;
}

struct LevelCase {
  const char* theme;
  int differences;
  double difficulty;
};
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.theme << ", " << c.differences << " differences, difficulty " << c.difficulty;
}

class LevelMakerTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelMakerTest, DifferencesAreExactlyWhereTheRectanglesSay) {
  const LevelCase c = GetParam();
  const Theme* theme = FindTheme(c.theme);
  // Stops here for an unknown theme name, before the pointer is used.
  ASSERT_NE(theme, nullptr);
  const LevelPictures level = MakeLevel({theme, 4242, c.differences, c.difficulty});
  ASSERT_EQ(int(level.differences.size()), c.differences);
  const std::vector<DiffRect> rects = RectsOf(level.differences);

  // On the pixels a player gets: both pictures through PNG and back.
  const std::string first = EncodePng(level.first), second = EncodePng(level.second);
  EXPECT_EQ(Lines(toolstest::PngPairProblems(first, second, rects)), "");

  const Picture a = *DecodePng(first), b = *DecodePng(second);
  for (const DiffRect& r : rects) {
    // Tight: no wider than the change itself, except to reach 40 units or an even size.
    const PixelBox changed = ChangedIn(a, b, r);
    // The + 1 allows for rounding up to an even side: a change 61 pixels wide may have a rectangle
    // of 62.
    EXPECT_LE(r.w, std::max(kMinDifferenceSide, changed.Width() + 1)) << r.x << "," << r.y;
    EXPECT_LE(r.h, std::max(kMinDifferenceSide, changed.Height() + 1)) << r.x << "," << r.y;
    EXPECT_EQ(r.angle, 0);
  }
}

// The box must lie inside the picture, as its coordinates are not clamped here.
Picture Crop(const Picture& p, const PixelBox& box) {
  Picture out(box.Width(), box.Height());
  for (int y = 0; y < box.Height(); ++y)
    for (int x = 0; x < box.Width(); ++x) out.Data()[std::size_t(y) * box.Width() + x] = p.At(box.x0 + x, box.y0 + y);
  return out;
}

TEST_P(LevelMakerTest, EveryDifferenceIsAboveTheFloorAndShowsToColourBlindPlayers) {
  const LevelCase c = GetParam();
  const LevelPictures level = MakeLevel({FindTheme(c.theme), 7, c.differences, c.difficulty});
  for (const Difference& d : level.differences) {
    SCOPED_TRACE(std::string(KindName(d.kind)) + " " + d.prop);
    EXPECT_GE(d.changed.Width(), kMinVisibleSide);
    EXPECT_GE(d.changed.Height(), kMinVisibleSide);
    // Cropping to the changed area makes the pixel minimum apply to this difference alone; on
    // whole pictures the others would help to reach it.
    EXPECT_TRUE(VisibleToColourBlind(Crop(level.first, d.changed), Crop(level.second, d.changed), kMinVisiblePixels));
  }
  EXPECT_EQ(level.faults.Total(), 0);
}

TEST_P(LevelMakerTest, DifferencesSpreadOverThePicture) {
  const LevelCase c = GetParam();
  const LevelPictures level = MakeLevel({FindTheme(c.theme), 99, c.differences, c.difficulty});
  // The differences fall in at least two thirds of their count of distinct cells of a
  // 4 x 3 grid, and in both halves of the picture.
  std::set<int> cells;
  bool left = false, right = false, top = false, bottom = false;
  for (const Difference& d : level.differences) {
    // Column 0 to 3 plus four times row 0 to 2 numbers the cells 0 to 11. A centre in the middle
    // of the picture gives column 2 and row 1, so cell 6.
    cells.insert(d.rect.x * 4 / kPictureWidth + 4 * (d.rect.y * 3 / kPictureHeight));
    (d.rect.x < kPictureWidth / 2 ? left : right) = true;
    (d.rect.y < kPictureHeight / 2 ? top : bottom) = true;
  }
  // Two thirds without fractions: 5 differences need 3 * cells >= 10, so 4 cells, and 7 need 5.
  EXPECT_GE(3 * int(cells.size()), 2 * c.differences);
  EXPECT_TRUE(left && right && top && bottom);
}

// The theme becomes the test's name, so it may appear once and must consist of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Themes, LevelMakerTest,
                         ::testing::Values(LevelCase{"garden", 3, 0.0}, LevelCase{"sea", 5, 0.4},
                                           LevelCase{"city", 6, 0.6}, LevelCase{"night", 6, 0.8},
                                           LevelCase{"kitchen", 7, 1.0}),
                         [](const auto& info) { return std::string(info.param.theme); });

TEST(LevelMakerBasics, SameRequestSamePixelsOtherSeedOtherPicture) {
  const LevelRequest request{&SeaTheme(), 7, 4, 0.5};
  const LevelPictures a = MakeLevel(request), b = MakeLevel(request);
  EXPECT_EQ(EncodePng(a.first), EncodePng(b.first));
  EXPECT_EQ(EncodePng(a.second), EncodePng(b.second));
  EXPECT_EQ(RectsOf(a.differences), RectsOf(b.differences));
  LevelRequest other = request;
  // Just the seed changes, so a different picture can come from nothing else.
  other.seed = 8;
  EXPECT_NE(EncodePng(MakeLevel(other).first), EncodePng(a.first));
}

TEST(LevelMakerBasics, KindsAreVariedAndColourChangesFew) {
  const LevelPictures level = MakeLevel({&GardenTheme(), 5, 7, 0.5});
  std::multiset<DifferenceKind> kinds;
  for (const Difference& d : level.differences) kinds.insert(d.kind);
  for (DifferenceKind k : kAllDifferenceKinds) EXPECT_LE(int(kinds.count(k)), 3) << KindName(k);
  EXPECT_LE(int(kinds.count(DifferenceKind::Recoloured)), 2);
  // Copying into a set drops the repeats. Seven differences with at most three of a kind need
  // three kinds anyway, as 3 + 3 + 1.
  EXPECT_GE(std::set<DifferenceKind>(kinds.begin(), kinds.end()).size(), 3u);
}

TEST(LevelMakerBasics, RefusesRequestsItCannotMake) {
  // A missing theme and a count of zero must each end in LevelError, not in a crash or an empty
  // level.
  EXPECT_THROW(MakeLevel({nullptr, 1, 3, 0}), LevelError);
  EXPECT_THROW(MakeLevel({&CityTheme(), 1, 0, 0}), LevelError);
}

}  // namespace
