/*
 * Turns two photos of one scene into a content set with one world and one level. ImportPair loads
 * both photos and brings them to level size; FindDifferences then measures the colour change,
 * groups changed pixels into regions and wraps these in rectangles that do not overlap. The
 * resulting files reach BuildContent through its supply callback, and interface art, sounds and
 * optional assets are added to the package afterwards. Input that does not fit is reported as an
 * ImportError by the step that notices it.
 */
#include "levelgen/Import.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "config/ConfigRectFile.h"
#include "levelgen/ColourVision.h"
#include "levelgen/Pipeline.h"
#include "levelgen/Sounds.h"
#include "levelgen/UiArt.h"
#include "platform/io/Files.h"
#include "platform/render/ImageDecode.h"

namespace levelgen {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxPhotoBytes = 64u << 20;

// Channels are laid out as 0x00RRGGBB, the same as Cairo's RGB24 format, which lets Preview have
// Cairo draw straight into a Picture.
std::uint32_t Pack(int r, int g, int b) { return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b); }

// Area average of the source footprint of each target pixel; for an enlargement the
// footprint is under a pixel and the nearest source pixel is taken.
Picture Resample(const Picture& src, double x0, double y0, double w, double h, int outW, int outH) {
  Picture out(outW, outH);
  const double sx = w / outW, sy = h / outH;
  for (int y = 0; y < outH; ++y) {
    // The footprint takes in each source row it touches, with full weight, and the lower bound ya
    // + 1 keeps it at least one row high, so n below is never 0. Halving a picture gives sy = 2,
    // and target row 5 averages source rows 10 and 11.
    const int ya = std::clamp(int(std::floor(y0 + y * sy)), 0, src.Height() - 1);
    const int yb = std::clamp(int(std::ceil(y0 + (y + 1) * sy)), ya + 1, src.Height());
    for (int x = 0; x < outW; ++x) {
      const int xa = std::clamp(int(std::floor(x0 + x * sx)), 0, src.Width() - 1);
      const int xb = std::clamp(int(std::ceil(x0 + (x + 1) * sx)), xa + 1, src.Width());
      long r = 0, g = 0, b = 0, n = 0;
      for (int j = ya; j < yb; ++j) {
        for (int i = xa; i < xb; ++i) {
          const std::uint32_t p = src.At(i, j);
          r += (p >> 16) & 0xFF;
          g += (p >> 8) & 0xFF;
          b += p & 0xFF;
          ++n;
        }
      }
      out.Data()[std::size_t(y) * outW + x] = Pack(int(r / n), int(g / n), int(b / n));
    }
  }
  return out;
}

// The CIELAB distance of each pixel pair, averaged over the 5 x 5 pixels about it (through
// a summed-area table): a codec's or a sensor's noise changes pixels a little here and
// there and averages out; a painted change, even a fine pattern, stays.
std::vector<float> ChangeMap(const Picture& a, const Picture& b) {
  const int w = a.Width(), h = a.Height();
  // The table has an extra row and column of zeros at the top and left, so at(x, y) is the sum of
  // the distances above and to the left of (x, y) and the first pixels need no special case.
  std::vector<double> sum(std::size_t(w + 1) * (h + 1), 0.0);
  auto at = [&](int x, int y) -> double& { return sum[std::size_t(y) * (w + 1) + x]; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = a.At(x, y), q = b.At(x, y);
      at(x + 1, y + 1) = (p == q ? 0.0 : LabDistance(p, q)) + at(x, y + 1) + at(x + 1, y) - at(x, y);
    }
  }
  std::vector<float> map(std::size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    // The window is cut off at the borders and the sum divided by the pixels really in it: 25
    // inside the picture, 9 in a corner. A change at the border is therefore not diluted.
    const int y0 = std::max(0, y - 2), y1 = std::min(h, y + 3);
    for (int x = 0; x < w; ++x) {
      const int x0 = std::max(0, x - 2), x1 = std::min(w, x + 3);
      map[std::size_t(y) * w + x] =
          float((at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0)) / (double(x1 - x0) * (y1 - y0)));
    }
  }
  return map;
}

// The box is half-open (x1 and y1 lie one past the last pixel); pixels counts the changed pixels
// themselves, not the area of the box.
struct Region {
  PixelBox box;
  int pixels = 0;
};

// Flood fill over the eight neighbours of each set pixel, so diagonal contact joins a region. A
// pixel is marked as seen when it is pushed, not when popped, which keeps it from entering the
// stack twice. The explicit stack avoids recursion as deep as a region is large.
std::vector<Region> Regions(const std::vector<std::uint8_t>& mask, int w, int h) {
  std::vector<std::uint8_t> seen(mask.size(), 0);
  std::vector<Region> regions;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (!mask[std::size_t(start)] || seen[std::size_t(start)]) continue;
    // The box starts inside out so that the first pixel sets all four sides.
    Region r{{INT_MAX, INT_MAX, -1, -1}, 0};
    stack.assign(1, start);
    seen[std::size_t(start)] = 1;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const int x = i % w, y = i / w;
      ++r.pixels;
      r.box = {std::min(r.box.x0, x), std::min(r.box.y0, y), std::max(r.box.x1, x + 1), std::max(r.box.y1, y + 1)};
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const int n = ny * w + nx;
          if (mask[std::size_t(n)] && !seen[std::size_t(n)]) {
            seen[std::size_t(n)] = 1;
            stack.push_back(n);
          }
        }
      }
    }
    regions.push_back(r);
  }
  return regions;
}

// Joins regions whose boxes come within `gap` of each other, until none do.
std::vector<Region> Merge(std::vector<Region> regions, int gap) {
  for (bool merged = true; merged;) {
    // The scan starts over after each join, because the larger box may now reach regions already
    // passed over. Each join removes a region, so the loop ends.
    merged = false;
    for (std::size_t i = 0; i < regions.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < regions.size(); ++j) {
        if (!regions[i].box.Intersects(regions[j].box, gap)) continue;
        regions[i].box = regions[i].box.Union(regions[j].box);
        regions[i].pixels += regions[j].pixels;
        regions.erase(regions.begin() + std::ptrdiff_t(j));
        merged = true;
        break;
      }
    }
  }
  return regions;
}

std::string Percent(double share) { return std::to_string(int(std::lround(share * 100))) + " %"; }

void StrokeRect(cairo_t* cr, double x, double y, double w, double h) {
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source_rgb(cr, 1, 0.1, 0.1);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

}  // namespace

Picture ToLevelSize(const Picture& picture) {
  if (picture.Width() == kPictureWidth && picture.Height() == kPictureHeight) return picture;
  // The largest centred part of the level's shape, then scaled to the level size.
  double w = picture.Width(), h = picture.Height();
  // Compares the two aspect ratios by cross-multiplication. A picture wider in shape than the
  // level loses equal strips at left and right, otherwise at top and bottom; nothing is stretched.
  if (w * kPictureHeight > h * kPictureWidth) {
    w = h * kPictureWidth / kPictureHeight;
  } else {
    h = w * kPictureHeight / kPictureWidth;
  }
  return Resample(picture, (picture.Width() - w) / 2, (picture.Height() - h) / 2, w, h, kPictureWidth, kPictureHeight);
}

Picture LoadPhoto(const fs::path& file) {
  // The error_code overloads keep file system failures from escaping as a different exception type
  // than ImportError.
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) throw ImportError(file.string() + ": no such picture file");
  // Checked before reading, so an oversized file is not brought into memory.
  if (fs::file_size(file, ec) > kMaxPhotoBytes) throw ImportError(file.string() + ": too large (over 64 MB)");
  std::string error;
  const std::optional<std::string> bytes = engine::ReadFile(file, &error);
  if (!bytes) throw ImportError(file.string() + ": cannot be read (" + error + ")");
  const std::shared_ptr<engine::Texture> texture = engine::DecodeImage(*bytes, file.string(), &error);
  if (!texture || !texture->pixels) throw ImportError(file.string() + ": not a PNG or JPEG picture (" + error + ")");
  Picture picture(texture->width, texture->height);
  const std::vector<std::uint8_t>& rgba = *texture->pixels;
  // Four bytes per pixel come in and the alpha is dropped: a transparent pixel counts with its
  // decoded colour.
  for (std::size_t i = 0; i < std::size_t(texture->width) * texture->height; ++i)
    picture.Data()[i] = Pack(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]);
  return picture;
}

std::vector<FoundDifference> FindDifferences(const Picture& a, const Picture& b, int maxDifferences) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) throw ImportError("the two pictures are not the same size");
  const int w = a.Width(), h = a.Height();
  const std::vector<float> change = ChangeMap(a, b);
  std::vector<std::uint8_t> mask(std::size_t(w) * h, 0);
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = change[i] >= kChangedLabDistance;
  std::vector<Region> regions = Regions(mask, w, h);
  // Specks go before the merge; afterwards they could have bridged distant regions or stretched a
  // box.
  std::erase_if(regions, [](const Region& r) { return r.pixels < kMinRegionPixels; });
  regions = Merge(std::move(regions), kMergeGap);
  if (regions.empty()) throw ImportError("the two pictures do not differ anywhere");
  // Measures the boxes, not the changed pixels: a thin changed outline around the whole picture
  // counts as all of it.
  double covered = 0;
  for (const Region& r : regions) covered += double(r.box.Width()) * r.box.Height();
  const double share = covered / (double(w) * h);
  if (share > kMaxChangedShare)
    throw ImportError("the two pictures differ almost everywhere (" + Percent(share) +
                      " of the picture): they are not one scene with a few differences");
  // Padded rectangles that come to overlap are one difference too.
  std::vector<FoundDifference> found;
  // Padding and the minimum side in RectAround can make rectangles meet even where Merge kept the
  // boxes apart. Entry i of found is built from region i, so the same indices serve both lists,
  // but only until the erase; hence one join per round, after which all rectangles are built anew
  // from the regions.
  for (bool again = true; again;) {
    again = false;
    found.clear();
    for (const Region& r : regions) {
      const PixelBox padded = PixelBox{r.box.x0 - kPadding, r.box.y0 - kPadding, r.box.x1 + kPadding, r.box.y1 + kPadding}.Clamped();
      found.push_back({r.box, r.pixels, RectAround(padded)});
    }
    for (std::size_t i = 0; i < found.size() && !again; ++i) {
      for (std::size_t j = i + 1; j < found.size() && !again; ++j) {
        if (!Overlap(found[i].rect, found[j].rect)) continue;
        regions[i].box = regions[i].box.Union(regions[j].box);
        regions[i].pixels += regions[j].pixels;
        regions.erase(regions.begin() + std::ptrdiff_t(j));
        again = true;
      }
    }
  }
  // The limit applies to the joined rectangles, so changes that lie close together count as one.
  if (int(found.size()) > maxDifferences)
    throw ImportError("the two pictures differ in " + std::to_string(found.size()) + " places, more than the " +
                      std::to_string(maxDifferences) + " a level can have");
  // Sorts roughly in reading order, by bands 130 units high: centres at y 100 and 120 share a band
  // and go by x, while 120 and 140 fall in different bands and go by y. Fixed bands keep the order
  // consistent, as std::sort requires; a test for "less than 130 apart" would not be transitive.
  std::sort(found.begin(), found.end(), [](const FoundDifference& x, const FoundDifference& y) {
    return x.rect.y / 130 != y.rect.y / 130 ? x.rect.y < y.rect.y : x.rect.x < y.rect.x;
  });
  return found;
}

// Both pictures must have the same size, since rows of b are copied with the width and height of
// a. At level width 1040 the result is 2096 wide and the second picture starts at column 1056.
Picture Preview(const Picture& a, const Picture& b, const std::vector<FoundDifference>& found) {
  constexpr int kGutter = 16;
  const int w = a.Width(), h = a.Height();
  Picture out(2 * w + kGutter, h);
  std::fill(out.Data(), out.Data() + std::size_t(out.Width()) * h, 0xFFFFFFu);
  for (int y = 0; y < h; ++y) {
    std::copy(a.Data() + std::size_t(y) * w, a.Data() + std::size_t(y + 1) * w, out.Data() + std::size_t(y) * out.Width());
    std::copy(b.Data() + std::size_t(y) * w, b.Data() + std::size_t(y + 1) * w,
              out.Data() + std::size_t(y) * out.Width() + w + kGutter);
  }
  // The surface borrows the memory of out instead of owning pixels, so out must stay in place
  // until the surface is destroyed. The stride is given as four bytes per pixel, without padding
  // at the row ends.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.Data()),
                                                                 CAIRO_FORMAT_RGB24, out.Width(), h, out.Width() * 4);
  cairo_t* cr = cairo_create(surface);
  for (const FoundDifference& f : found) {
    const PixelBox box = PixelsOf(f.rect);
    for (int side = 0; side < 2; ++side)
      StrokeRect(cr, box.x0 + side * (w + kGutter), box.y0, box.Width(), box.Height());
  }
  cairo_destroy(cr);
  // Completes pending drawing into the buffer before it is returned.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return out;
}

std::vector<FoundDifference> ImportPair(const ImportOptions& options) {
  if (options.out.empty()) throw ImportError("no output folder (--out DIR)");
  const Picture a = ToLevelSize(LoadPhoto(options.first)), b = ToLevelSize(LoadPhoto(options.second));
  const std::vector<FoundDifference> found = FindDifferences(a, b, options.maxDifferences);
  // Written before the build, so the found rectangles can be looked at even when a later step
  // fails. An empty path means no preview.
  if (!options.preview.empty() && !engine::WriteFileAtomically(options.preview, EncodePng(Preview(a, b, found))))
    throw ImportError(options.preview.string() + ": cannot be written");

  // A content set of one world whose one level is the pair.
  LevelFiles files;
  files.first = EncodePng(a);
  files.second = EncodePng(b);
  std::vector<DiffRect> rects;
  for (const FoundDifference& f : found) {
    rects.push_back(f.rect);
    // Keeps the tight box of the change beside the padded rectangle; the rectangle file gets only
    // the latter.
    files.differences.push_back({DifferenceKind::Found, "photo", f.changed, f.rect});
  }
  files.rects = peskel::WriteConfigRects(rects);
  files.kinds = KindsJson(files.differences);
  BuildOptions build;
  build.out = options.out;
  build.lang = options.lang;
  // The tutorial entry carries the number of differences found, so that it agrees with the
  // rectangle file. The additional braces around the world, curve and daily entries make each a
  // JSON array with one object; without them the pairs would form a plain object.
  build.content = {
      {"seed", 1},
      {"groupSize", 1},
      {"worlds", {{{"theme", "garden"}, {"levels", 1}, {"nameKey", options.worldNameKey}}}},
      {"tutorial",
       {{"differences", int(found.size())}, {"isHand", false}, {"guideCount", 0}, {"gameTime", 180}, {"errRmTime", 3}}},
      {"curve", {{{"level", 2}, {"differences", 3}, {"gameTime", 120}, {"errRmTime", 3}}}},
      {"daily", {{{"mode", 0}, {"from", 0.0}, {"to", 1.0}}}}};
  build.jobs = 1;
  // Captures files by reference, so files has to outlive the BuildContent call; level 1 receives a
  // copy.
  build.supply = [&files](const LevelPlan& level, int) -> std::optional<LevelFiles> {
    if (level.uId == 1) return files;
    return std::nullopt;
  };
  BuildContent(build);
  WriteUiArt(options.out / "package" / "ui");
  WriteSounds(options.out / "package" / "audio");
  // Copied last and with overwriting, so a supplied asset replaces generated art or sound of the
  // same path.
  if (!options.assets.empty()) {
    std::error_code ec;
    fs::copy(options.assets, options.out / "package", fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) throw ImportError("cannot copy the built-in resources from " + options.assets.string() + ": " + ec.message());
  }
  return found;
}

}  // namespace levelgen
