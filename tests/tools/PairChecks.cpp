/*
 * Compares two pictures pixel by pixel and turns each broken rule about their rectangles into a
 * line of text, so an empty result means that the pair passed. PngPairProblems decodes the bytes
 * and hands the pictures to PairProblems. That one gives up at once on a wrong size, and otherwise
 * gathers its lines from one pass over the pixels, which also fills the counters, and one over the
 * rectangles.
 */
#include "PairChecks.h"

#include "levelgen/Differences.h"

namespace toolstest {

using levelgen::Picture;

std::vector<std::string> PairProblems(const Picture& first, const Picture& second,
                                      const std::vector<peskel::ConfigRect>& rects) {
  std::vector<std::string> problems;
  // This has to come first and return, because the loops below read both pictures within the
  // bounds of the first.
  if (first.Width() != levelgen::kPictureWidth || first.Height() != levelgen::kPictureHeight ||
      second.Width() != first.Width() || second.Height() != first.Height()) {
    problems.push_back("pictures are " + std::to_string(first.Width()) + "x" + std::to_string(first.Height()) +
                       " and " + std::to_string(second.Width()) + "x" + std::to_string(second.Height()));
    return problems;
  }
  auto name = [](std::size_t i, const peskel::ConfigRect& r) {
    return "rect " + std::to_string(i) + " (" + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
           std::to_string(r.w) + "x" + std::to_string(r.h) + ")";
  };
  // Counters for each rectangle: pixels that differ at all, and those with a channel distance of
  // 48 or more. A pixel covered by two rectangles counts for both.
  std::vector<int> inside(rects.size(), 0), strong(rects.size(), 0);
  int outside = 0;
  for (int y = 0; y < first.Height(); ++y) {
    for (int x = 0; x < first.Width(); ++x) {
      if (first.At(x, y) == second.At(x, y)) continue;
      bool covered = false;
      for (std::size_t i = 0; i < rects.size(); ++i) {
        if (levelgen::CoversPixel(rects[i], x, y)) {
          ++inside[i];
          if (levelgen::ChannelDistance(first.At(x, y), second.At(x, y)) >= 48) ++strong[i];
          covered = true;
        }
      }
      // Only the first stray pixel is reported by position, while the counter goes on. Five strays
      // give two lines, the first position and the total of 5; a single one gives just its
      // position.
      if (!covered && outside++ == 0) {
        problems.push_back("pixel " + std::to_string(x) + "," + std::to_string(y) + " differs outside every rect");
      }
    }
  }
  if (outside > 1) problems.push_back(std::to_string(outside) + " differing pixels outside every rect");
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const peskel::ConfigRect& r = rects[i];
    // A rectangle with no differing pixel has a strong count of 0 too, so it gets this line and
    // the next.
    if (inside[i] == 0) problems.push_back(name(i, r) + " holds no differing pixel");
    // A change a player can see: a few hundred pixels that change clearly.
    if (strong[i] < 300) problems.push_back(name(i, r) + " holds only " + std::to_string(strong[i]) + " clearly changed pixels");
    if (r.w < levelgen::kMinDifferenceSide || r.h < levelgen::kMinDifferenceSide) {
      problems.push_back(name(i, r) + " is smaller than 40 x 40");
    }
    // x and y are the centre of the rectangle, so half of each side is taken off and added. Halves
    // round down: with x = 20 and w = 41 the left edge is 20 - 20 = 0, which passes.
    if (r.x - r.w / 2 < 0 || r.y - r.h / 2 < 0 || r.x + r.w / 2 > first.Width() || r.y + r.h / 2 > first.Height()) {
      problems.push_back(name(i, r) + " leaves the picture");
    }
    // Starting at i + 1 reports an overlapping pair once and keeps a rectangle from being compared
    // with itself.
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      if (levelgen::Overlap(r, rects[j])) problems.push_back(name(i, r) + " overlaps " + name(j, rects[j]));
    }
  }
  return problems;
}

std::vector<std::string> PngPairProblems(const std::string& firstPng, const std::string& secondPng,
                                         const std::vector<peskel::ConfigRect>& rects) {
  const auto first = levelgen::DecodePng(firstPng);
  const auto second = levelgen::DecodePng(secondPng);
  if (!first || !second) return {"a picture is not a PNG"};
  return PairProblems(*first, *second, rects);
}

}  // namespace toolstest
