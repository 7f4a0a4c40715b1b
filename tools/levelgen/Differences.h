#pragma once
// The differences of a level: what kind of change each is, the pixels it touched and the
// rectangle the level's rectangle file lists for it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigRect.h"
#include "levelgen/Scene.h"

namespace levelgen {

// Found: a difference of an imported photo pair, whose kind nobody knows.
enum class DifferenceKind { Removed, Added, Recoloured, Resized, Mirrored, Moved, Found };

// The kinds the generator draws.
inline constexpr DifferenceKind kAllDifferenceKinds[] = {DifferenceKind::Removed,    DifferenceKind::Added,
                                                         DifferenceKind::Recoloured, DifferenceKind::Resized,
                                                         DifferenceKind::Mirrored,   DifferenceKind::Moved};

// "removed", "added", "recoloured", "resized", "mirrored", "moved", "found".
std::string_view KindName(DifferenceKind kind);
std::optional<DifferenceKind> KindFromName(std::string_view name);

// One record of a rectangle file: centre, size and angle in picture units.
using DiffRect = peskel::ConfigRect;

inline constexpr int kMinDifferenceSide = 40;

// The smallest rectangle of at least kMinDifferenceSide in both directions, with even
// sides, inside the picture, that covers every pixel of `box`.
DiffRect RectAround(const PixelBox& box);
// The pixels a rectangle covers when it is not rotated.
PixelBox PixelsOf(const DiffRect& rect);
// Whether the centre of pixel (px, py) lies inside the rectangle, rotation included
// (angle in degrees, counter-clockwise on screen).
bool CoversPixel(const DiffRect& rect, int px, int py);
// Whether two rectangles share any area (rotation included).
bool Overlap(const DiffRect& a, const DiffRect& b);

struct Difference {
  DifferenceKind kind = DifferenceKind::Removed;
  std::string prop;   // the kind of object that changed, for reports
  PixelBox changed;   // the bounding box of the pixels that differ
  DiffRect rect;
};

}  // namespace levelgen
