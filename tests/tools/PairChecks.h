#pragma once
// Checks of a picture pair against its rectangle file, on decoded pixels: every rectangle
// holds changed pixels, no pixel differs outside all of them, each is at least 40 x 40 and
// inside the picture, and no two overlap. Each problem found is one line of text.

#include <string>
#include <vector>

#include "config/ConfigRect.h"
#include "levelgen/Picture.h"

namespace toolstest {

std::vector<std::string> PairProblems(const levelgen::Picture& first, const levelgen::Picture& second,
                                      const std::vector<peskel::ConfigRect>& rects);

// The same for PNG bytes; a picture that does not decode is a problem too.
std::vector<std::string> PngPairProblems(const std::string& firstPng, const std::string& secondPng,
                                         const std::vector<peskel::ConfigRect>& rects);

}  // namespace toolstest
