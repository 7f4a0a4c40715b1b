/*
 * Converts between pixel boxes and the centred rectangles a level stores, and tests those
 * rectangles against pixels and each other. RectAround builds one through Span, once per axis;
 * PixelsOf leads back to pixels. CoversPixel turns the point back by the angle while Overlap turns
 * the corners forward, so their sign conventions must change together.
 */
#include "levelgen/Differences.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace levelgen {

std::string_view KindName(DifferenceKind kind) {
  switch (kind) {
    case DifferenceKind::Removed: return "removed";
    case DifferenceKind::Added: return "added";
    case DifferenceKind::Recoloured: return "recoloured";
    case DifferenceKind::Resized: return "resized";
    case DifferenceKind::Mirrored: return "mirrored";
    case DifferenceKind::Moved: return "moved";
    case DifferenceKind::Found: return "found";
  }
  return "removed";
}

std::optional<DifferenceKind> KindFromName(std::string_view name) {
  for (DifferenceKind k : kAllDifferenceKinds) {
    if (KindName(k) == name) return k;
  }
  if (name == KindName(DifferenceKind::Found)) return DifferenceKind::Found;
  return std::nullopt;
}

namespace {
// One direction of RectAround: the start and length of the covering span.
std::pair<int, int> Span(int from, int to, int limit) {
  // Grows the span about its middle, then slides it inside the picture: 100 to 113 becomes 40 long
  // starting at 100 - 27 / 2 = 87, while 0 to 13 would start at -13 and is moved to 0.
  const int length0 = to - from;
  int length = std::max(kMinDifferenceSide, length0);
  if (length % 2 != 0) ++length;
  length = std::min(length, limit - limit % 2);
  int start = from - (length - length0) / 2;
  start = std::clamp(start, 0, limit - length);
  return {start, length};
}
}  // namespace

DiffRect RectAround(const PixelBox& box) {
  const auto [left, w] = Span(box.x0, box.x1, kPictureWidth);
  const auto [top, h] = Span(box.y0, box.y1, kPictureHeight);
  return DiffRect{left + w / 2, top + h / 2, w, h, 0};
}

PixelBox PixelsOf(const DiffRect& r) { return PixelBox{r.x - r.w / 2, r.y - r.h / 2, r.x - r.w / 2 + r.w, r.y - r.h / 2 + r.h}; }

bool CoversPixel(const DiffRect& r, int px, int py) {
  // Half a pixel is added to test the pixel's centre: with x 20, w 40 and no angle, columns 0 to
  // 39 are inside and 40, at distance 20.5, is not.
  const double dx = px + 0.5 - r.x, dy = py + 0.5 - r.y;
  double u = dx, v = dy;
  if (r.angle % 360 != 0) {
    // Screen y grows downwards, so a counter-clockwise turn on screen is a negative turn in
    // these coordinates; undo it to get the rectangle's own axes.
    const double a = r.angle * std::numbers::pi / 180.0;
    u = dx * std::cos(a) - dy * std::sin(a);
    v = dx * std::sin(a) + dy * std::cos(a);
  }
  return std::fabs(u) <= r.w / 2.0 && std::fabs(v) <= r.h / 2.0;
}

namespace {
using Corners = std::array<std::pair<double, double>, 4>;

// The corners come in order around the rectangle, so neighbours in the array form an edge;
// Separated depends on that.
Corners CornersOf(const DiffRect& r) {
  const double a = -r.angle * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  Corners out;
  const double hw = r.w / 2.0, hh = r.h / 2.0;
  const double local[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  for (int i = 0; i < 4; ++i) {
    out[i] = {r.x + local[i][0] * c - local[i][1] * s, r.y + local[i][0] * s + local[i][1] * c};
  }
  return out;
}

// Projects both shapes on the normals of a's edges and looks for a gap. Only a's normals are
// tried, so Overlap has to call it both ways round. The normals need no unit length, as both
// projections scale alike. With <=, rectangles that merely touch count as separated.
bool Separated(const Corners& a, const Corners& b) {
  for (int i = 0; i < 4; ++i) {
    const double ex = a[(i + 1) % 4].first - a[i].first, ey = a[(i + 1) % 4].second - a[i].second;
    const double nx = -ey, ny = ex;
    double minA = 1e300, maxA = -1e300, minB = 1e300, maxB = -1e300;
    for (const auto& p : a) {
      const double d = p.first * nx + p.second * ny;
      minA = std::min(minA, d);
      maxA = std::max(maxA, d);
    }
    for (const auto& p : b) {
      const double d = p.first * nx + p.second * ny;
      minB = std::min(minB, d);
      maxB = std::max(maxB, d);
    }
    if (maxA <= minB || maxB <= minA) return true;
  }
  return false;
}
}  // namespace

bool Overlap(const DiffRect& a, const DiffRect& b) {
  const Corners ca = CornersOf(a), cb = CornersOf(b);
  return !Separated(ca, cb) && !Separated(cb, ca);
}

}  // namespace levelgen
