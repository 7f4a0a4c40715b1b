#pragma once
// One difference of a level: a rectangle in picture units (centre, size, rotation), as the
// level's rectangle file lists it. Its position in the file is the difference's index.

#include <cstdint>

namespace peskel {

struct ConfigRect {
  std::int32_t x = 0;      // centre, from the picture's left edge
  std::int32_t y = 0;      // centre, from the picture's top edge, growing downwards
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::int32_t angle = 0;  // degrees about the centre, counter-clockwise on screen

  friend bool operator==(const ConfigRect&, const ConfigRect&) = default;
};

}  // namespace peskel
