// Levels from photo pairs: real photographs from a Debian package (lomiri-wallpapers-16.04)
// with differences painted in at known places, saved as JPEG (so every pixel carries the
// codec's artefacts), found again by the importer.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "TestHost.h"
#include "levelgen/Import.h"
#include "platform/io/Files.h"

namespace {

namespace fs = std::filesystem;
using namespace levelgen;

const fs::path kPhotos = "/usr/share/backgrounds";

// The box is in level pixels and half open: x + w and y + h are the first column and row outside
// it.
struct Paint {
  int x, y, w, h;
  int style;  // 0 a disc of a colour far from the patch's, 1 the patch's tones shifted, 2 a fine checker of both
};

// Works on its own copy, so the caller's picture stays unpainted for comparison. Width and height
// must be at least 1, because the mean colour is divided by the number of pixels.
Picture Painted(Picture p, const std::vector<Paint>& paints) {
  for (const Paint& d : paints) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = d.y; y < d.y + d.h; ++y)
      for (int x = d.x; x < d.x + d.w; ++x, ++n) {
        const std::uint32_t c = p.At(x, y);
        r += (c >> 16) & 0xFF, g += (c >> 8) & 0xFF, b += c & 0xFF;
      }
    // Picks the far end of the channel: a mean of 127 gives 255 and 128 gives 0, so the result is
    // at least 128 away from the mean.
    auto far = [](long v) { return std::uint32_t(v < 128 ? 255 : 0); };
    const std::uint32_t inverse = far(r / n) << 16 | far(g / n) << 8 | far(b / n);
    auto shifted = [](std::uint32_t c) {
      std::uint32_t out = 0;
      for (int k = 16; k >= 0; k -= 8) {
        const int v = int((c >> k) & 0xFF);
        // Shifts towards the side with room, 100 to 210 and 200 to 90. Results stay within 18 to
        // 237, so no channel spills into its neighbour.
        out |= std::uint32_t(v < 128 ? v + 110 : v - 110) << k;
      }
      return out;
    };
    for (int y = d.y; y < d.y + d.h; ++y) {
      for (int x = d.x; x < d.x + d.w; ++x) {
        std::uint32_t& px = p.Data()[std::size_t(y) * p.Width() + x];
        // Scales the offset from the patch's centre to -1..1 on both axes, so a patch that is not
        // square gets an ellipse touching its sides, with the corners left as they were.
        const double dx = (x - d.x - d.w / 2.0) / (d.w / 2.0), dy = (y - d.y - d.h / 2.0) / (d.h / 2.0);
        if (d.style == 0 && dx * dx + dy * dy <= 1) px = inverse;
        if (d.style == 1) px = shifted(px);
        // Cells are 6 pixels wide and counted from the picture's origin, not the patch's, so the
        // cells at a patch's border may be cut.
        if (d.style == 2) px = (x / 6 + y / 6) % 2 ? shifted(px) : inverse;
      }
    }
  }
  return p;
}

// Saved as a JPEG of `scale` times the level size (nearest pixels), as a camera would give.
fs::path SaveJpeg(const Picture& p, const fs::path& file, int scale = 1) {
  Picture big(p.Width() * scale, p.Height() * scale);
  for (int y = 0; y < big.Height(); ++y)
    for (int x = 0; x < big.Width(); ++x) big.Data()[std::size_t(y) * big.Width() + x] = p.At(x / scale, y / scale);
  // The surface borrows the pixels of big without copying them, so big must outlive it;
  // SDL_FreeSurface leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(big.Data(), big.Width(), big.Height(), 32, big.Width() * 4,
                                                      SDL_PIXELFORMAT_RGB888);
  EXPECT_NE(s, nullptr);
  EXPECT_EQ(IMG_SaveJPG(s, file.c_str(), 85), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  return file;
}

struct PhotoCase {
  const char* photo;
  std::vector<Paint> paints;
  int scale;
};
void PrintTo(const PhotoCase& c, std::ostream* os) { *os << c.photo << ", " << c.paints.size() << " painted"; }

class ImportTest : public ::testing::TestWithParam<PhotoCase> {
protected:
  testsupport::TempDir dir;
};

TEST_P(ImportTest, FindsEachPaintedDifferenceAndNothingElse) {
  const PhotoCase& c = GetParam();
  ASSERT_TRUE(fs::exists(kPhotos / c.photo)) << "install lomiri-wallpapers-16.04 (scripts/deps.sh does)";
  // Reduced to level size before painting, so the painted coordinates are the ones the importer
  // reports in.
  const Picture photo = ToLevelSize(LoadPhoto(kPhotos / c.photo));
  // The unpainted picture goes through JPEG as well, so both sides carry codec noise that must not
  // be reported.
  const fs::path a = SaveJpeg(photo, dir.path() / "a.jpg", c.scale);
  const fs::path b = SaveJpeg(Painted(photo, c.paints), dir.path() / "b.jpg", c.scale);
  const std::vector<FoundDifference> found = FindDifferences(ToLevelSize(LoadPhoto(a)), ToLevelSize(LoadPhoto(b)), 12);
  ASSERT_EQ(found.size(), c.paints.size());
  for (const Paint& p : c.paints) {
    const PixelBox painted{p.x, p.y, p.x + p.w, p.y + p.h};
    int covering = 0;
    for (const FoundDifference& f : found) {
      const PixelBox r = PixelsOf(f.rect);
      // Adds 1 for a rectangle that holds the whole painted box; a partial overlap does not count.
      covering += r.x0 <= painted.x0 && r.y0 <= painted.y0 && r.x1 >= painted.x1 && r.y1 >= painted.y1;
    }
    EXPECT_EQ(covering, 1) << "painted at " << p.x << "," << p.y;
  }
  for (const FoundDifference& f : found) {
    int touched = 0;
    // The reverse check: a rectangle touching no patch is a false find, and one touching two has
    // merged them.
    for (const Paint& p : c.paints) touched += PixelsOf(f.rect).Intersects({p.x, p.y, p.x + p.w, p.y + p.h});
    EXPECT_EQ(touched, 1) << "found at " << f.rect.x << "," << f.rect.y;
    EXPECT_GE(f.rect.w, kMinDifferenceSide);
    EXPECT_GE(f.rect.h, kMinDifferenceSide);
  }
}

// The test names come from the number of patches, so a new case needs a count other than 3, 5 or
// 7, or gtest rejects the duplicate name.
INSTANTIATE_TEST_SUITE_P(
    RealPhotos, ImportTest,
    ::testing::Values(
        PhotoCase{"Bridge_by_Sander_Klootwijk.jpg", {{120, 100, 70, 70, 0}, {600, 420, 90, 50, 1}, {860, 640, 60, 80, 2}}, 1},
        PhotoCase{"Dragonfly_by_Bolly.jpg",
                  {{60, 60, 50, 50, 1}, {420, 120, 80, 60, 0}, {880, 90, 60, 60, 2}, {300, 560, 100, 70, 0}, {760, 600, 40, 40, 1}},
                  2},
        PhotoCase{"Wine_by_Jakkub_Mede.jpg",
                  {{40, 40, 60, 60, 0}, {300, 60, 60, 60, 1}, {620, 50, 70, 50, 2}, {900, 80, 70, 70, 0},
                   {150, 420, 80, 80, 2}, {520, 400, 60, 90, 1}, {820, 650, 90, 60, 0}},
                  1}),
    [](const auto& info) { return std::to_string(info.param.paints.size()) + "Differences"; });

TEST(ImportRefusals, NowhereEverywhereOrTooManyAreRefusedWithAClearMessage) {
  testsupport::TempDir dir;
  const Picture photo = ToLevelSize(LoadPhoto(kPhotos / "Bridge_by_Sander_Klootwijk.jpg"));
  const Picture other = ToLevelSize(LoadPhoto(kPhotos / "Wine_by_Jakkub_Mede.jpg"));
  std::vector<Paint> many;
  // Thirteen patches, one over the limit, in rows of five: the last, i = 12, lies at (430, 540).
  // Gaps of 150 pixels across and 200 down keep them separate.
  for (int i = 0; i < 13; ++i) many.push_back({30 + (i % 5) * 200, 40 + (i / 5) * 250, 50, 50, 0});
  struct Case {
    Picture second;
    const char* says;
  };
  for (const Case& c : {Case{photo, "do not differ anywhere"}, Case{other, "differ almost everywhere"},
                        Case{Painted(photo, many), "differ in 13 places, more than the 12"}}) {
    try {
      FindDifferences(photo, c.second, 12);
      // Reached when no exception was thrown, that is, when the pair was wrongly accepted.
      ADD_FAILURE() << "accepted: " << c.says;
    } catch (const ImportError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(LoadPhoto(dir.path() / "none.jpg"), ImportError);
  // The file exists and has a picture's extension, so the refusal must come from its contents.
  ASSERT_TRUE(engine::WriteFileAtomically(dir.path() / "text.jpg", "not a picture"));
  EXPECT_THROW(LoadPhoto(dir.path() / "text.jpg"), ImportError);
}

}  // namespace
