/*
 * Draws the generated interface pictures, decodes the PNGs with cairo and checks their pixels
 * against the sprite list. UiSprites() is the reference throughout: it gives the names, sizes and
 * stretch borders that the written files, sprites.json and the decoded images must agree with.
 * Decode turns PNG bytes into an Rgba, which the size, coverage and stretching tests then read
 * pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TestHost.h"
#include "levelgen/UiArt.h"
#include "platform/io/Files.h"

namespace {

using namespace levelgen;

// A decoded picture with its rows packed one after the other, without the padding a cairo surface
// may have.
struct Rgba {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // premultiplied ARGB words
  // Alpha is the top byte of the word. The coordinates are not checked, so callers stay within
  // width and height.
  int Alpha(int x, int y) const { return int(pixels[std::size_t(y) * width + x] >> 24); }
};

struct ReadState {
  const std::string* bytes;
  std::size_t offset = 0;
};

// Cairo's read callback: it must deliver exactly length bytes or report an error. The offset moves
// only after a full read, so it never passes the size and the unsigned subtraction cannot wrap.
cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* s = static_cast<ReadState*>(closure);
  if (s->bytes->size() - s->offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, s->bytes->data() + s->offset, length);
  s->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

// Returns nothing when cairo cannot read the PNG. Cairo then hands back a surface in an error
// state rather than null, so the status is checked and the surface destroyed in either case.
std::optional<Rgba> Decode(const std::string& png) {
  ReadState state{&png};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadBytes, &state);
  std::optional<Rgba> out;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    Rgba image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    // Rows are stride bytes apart, which may be more than width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        std::uint32_t word;
        std::memcpy(&word, data + std::size_t(y) * stride + std::size_t(x) * 4, 4);
        // In cairo's format without alpha the top byte is undefined, so it is set to 0xFF and
        // Alpha reports such pixels as opaque.
        image.pixels.push_back(alpha ? word : (word | 0xFF000000u));
      }
    }
    out = std::move(image);
  }
  cairo_surface_destroy(surface);
  return out;
}

// Points into the list that UiSprites() returns, and is valid only as long as that list is. Null
// when no sprite has exactly this name.
const UiSprite* Find(const std::string& name) {
  for (const UiSprite& s : UiSprites()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// The pictures every screen needs, with the design-size pixels each is drawn at.
TEST(UiArtTest, TheScreensPicturesAreAllThere) {
  const std::vector<std::string> needed = {
      "panel",      "panel_inner", "title_ribbon", "button_green", "button_blue", "button_orange", "button_red",
      "button_yellow", "button_gray", "icon_close", "icon_back",  "ring",         "ring_hint",    "hand",
      "star",       "star_empty",  "lock",         "coin",         "heart",       "red_packet",    "video",
      "bar_back",   "bar_fill",    "bg_home",      "bg_loading",   "bg_game",     "icon_pause",    "bulb"};
  for (const std::string& name : needed) EXPECT_NE(Find(name), nullptr) << name;
  for (const char* bg : {"bg_home", "bg_loading", "bg_game"}) {
    // Asserted rather than expected, because the next lines dereference the result.
    ASSERT_NE(Find(bg), nullptr);
    EXPECT_EQ(Find(bg)->width, 1080) << bg;
    EXPECT_EQ(Find(bg)->height, 1920) << bg;
  }
  for (const char* sliced : {"panel", "panel_inner", "button_green", "bar_back", "bar_fill"}) {
    ASSERT_NE(Find(sliced), nullptr);
    EXPECT_TRUE(Find(sliced)->Sliced()) << sliced;
  }
}

TEST(UiArtTest, EveryPictureIsWrittenAtItsSizeWithVisibleContent) {
  testsupport::TempDir dir;
  // Writes one PNG per sprite and the sheet sprites.json into the folder, which did not exist
  // before.
  WriteUiArt(dir.path() / "ui");
  const auto sheetText = engine::ReadFile(dir.path() / "ui" / "sprites.json");
  ASSERT_TRUE(sheetText.has_value());
  const nlohmann::json sheet = nlohmann::json::parse(*sheetText);
  for (const UiSprite& s : UiSprites()) {
    SCOPED_TRACE(s.name);
    const auto bytes = engine::ReadFile(dir.path() / "ui" / (s.name + ".png"));
    ASSERT_TRUE(bytes.has_value());
    const std::optional<Rgba> image = Decode(*bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, s.width);
    EXPECT_EQ(image->height, s.height);
    // Most of the middle is covered, and a backdrop covers every pixel.
    int opaque = 0, covered = 0;
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        if (image->Alpha(x, y) == 255) ++opaque;
        if (image->Alpha(x, y) > 0) ++covered;
      }
    }
    // More than a fifth of the pixels must be fully opaque: for 1080 x 1920 that is more than
    // 414720 of 2073600.
    EXPECT_GT(opaque, s.width * s.height / 5);
    // The "bg_" prefix alone marks a backdrop. Other pictures need at least one fully transparent
    // pixel.
    if (s.name.rfind("bg_", 0) == 0) {
      EXPECT_EQ(opaque, s.width * s.height);
    } else {
      EXPECT_LT(covered, s.width * s.height) << "no transparent surround";
    }
    // Not one flat colour.
    std::map<std::uint32_t, int> colours;
    for (std::uint32_t p : image->pixels) ++colours[p];
    // At least nine different pixel words; partly transparent edge pixels count as colours of
    // their own.
    EXPECT_GT(colours.size(), 8u);

    ASSERT_TRUE(sheet.contains(s.name));
    EXPECT_EQ(sheet[s.name]["width"], s.width);
    EXPECT_EQ(sheet[s.name]["height"], s.height);
    // The sheet carries a border only for sliced sprites, so its presence tells a reader how to
    // draw the picture.
    EXPECT_EQ(sheet[s.name].contains("border"), s.Sliced());
  }
  // Every sprite was found in the sheet above, so equal counts mean that the sheet has no extra
  // entries.
  EXPECT_EQ(sheet.size(), UiSprites().size());
}

// Stretching a sliced picture scales its middle: across the width the middle must be the
// same all along (no gloss or corner cut off), and down the height the outline must run
// straight (the corners fit in the borders; a shading from top to bottom may stretch). The
// borders must leave a middle to stretch.
TEST(UiArtTest, SlicedPicturesStretchCleanly) {
  for (const UiSprite& s : UiSprites()) {
    if (!s.Sliced()) continue;
    SCOPED_TRACE(s.name);
    EXPECT_LT(s.left + s.right, s.width);
    // Equality is allowed here but not across the width: with top + bottom equal to the height, no
    // middle rows are left and the loop over them below is empty.
    EXPECT_LE(s.top + s.bottom, s.height);
    const std::optional<Rgba> image = Decode(DrawUiSprite(s.name));
    ASSERT_TRUE(image.has_value());
    const auto at = [&](int x, int y) { return image->pixels[std::size_t(y) * image->width + x]; };
    if (s.left || s.right) {
      for (int y = 0; y < s.height; ++y) {
        // Every middle column is compared with the first one. With a width of 100, left 20 and
        // right 30, columns 20 to 69 must all equal column 20.
        for (int x = s.left; x < s.width - s.right; ++x) ASSERT_EQ(at(x, y), at(s.left, y)) << x << "," << y;
      }
    }
    if (s.top || s.bottom) {
      for (int x = 0; x < s.width; ++x) {
        for (int y = s.top; y < s.height - s.bottom; ++y) ASSERT_EQ(image->Alpha(x, y), image->Alpha(x, s.top)) << x << "," << y;
      }
    }
  }
}

TEST(UiArtTest, DrawingIsDeterministicAndUnknownNamesAreRefused) {
  for (const char* name : {"panel", "hand", "bg_home"}) EXPECT_EQ(DrawUiSprite(name), DrawUiSprite(name));
  // Without this, a function returning the same bytes for every name would pass the line above.
  EXPECT_NE(DrawUiSprite("button_green"), DrawUiSprite("button_blue"));
  // Names are matched by case: "panel" exists, "Panel" does not.
  EXPECT_THROW(DrawUiSprite("Panel"), std::invalid_argument);
}

}  // namespace
