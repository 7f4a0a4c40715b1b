#pragma once
// The text layout of a level's rectangle file: a UTF-8 JSON array of objects with the
// integer keys "x", "y", "w", "h" and "angle" (other keys are ignored). Reading takes any
// bytes and never throws; writing is for the content tools.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigRect.h"

namespace peskel {

// The largest rectangle file read; more is refused as "too large". A level's file is about
// 200 bytes for 5 differences; 1 MB holds thousands of rectangles.
inline constexpr std::size_t kMaxConfigRectFileBytes = 1024 * 1024;

struct ConfigRectsResult {
  std::vector<ConfigRect> rects;
  std::string error;  // empty when the text was a valid rectangle file
  bool ok() const { return error.empty(); }
};

ConfigRectsResult ParseConfigRects(std::string_view text);

std::string WriteConfigRects(const std::vector<ConfigRect>& rects);

}  // namespace peskel
