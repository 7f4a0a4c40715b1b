#pragma once
// Levels from a pair of photos: `lumora-levelgen import A B --out DIR`. The two photos show
// the same scene and differ in a few places; the importer finds those places on the pixels,
// writes a content set whose one level is the pair (its pictures and rectangle file), and
// says what it found.
//
// Finding the differences: both pictures are brought to the level size (cropped about the
// centre to its 4:3 shape, then scaled) and compared pixel by pixel as CIELAB distance,
// averaged over 5 x 5 pixels so that sensor noise and JPEG blocks do not count. Pixels
// whose average change is at least kChangedLabDistance form regions (8-neighbour); regions under
// kMinRegionPixels are noise; regions closer than kMergeGap to each other are one
// difference; each difference's rectangle is its box padded by kPadding and grown to the
// 40 x 40 minimum.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "levelgen/Differences.h"
#include "levelgen/Picture.h"

namespace levelgen {

class ImportError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

inline constexpr double kChangedLabDistance = 22;
inline constexpr int kMinRegionPixels = 80;
inline constexpr int kMergeGap = 24;
inline constexpr int kPadding = 6;
// A pair whose changed regions cover more than this share of the picture is two pictures,
// not one picture with differences.
inline constexpr double kMaxChangedShare = 0.35;

struct FoundDifference {
  PixelBox changed;  // the box of the changed pixels
  int pixels = 0;    // how many pixels changed
  DiffRect rect;     // what the rectangle file lists
};

// A PNG or JPEG photo of any size brought to the level size; throws ImportError naming the
// file when it cannot be read or decoded.
Picture LoadPhoto(const std::filesystem::path& file);
// `picture` at the level size: cropped about its centre to the level's shape, then scaled.
Picture ToLevelSize(const Picture& picture);

// The differences of two pictures of the level size, top left first. Throws ImportError
// when they differ nowhere, almost everywhere, or in more than `maxDifferences` places.
std::vector<FoundDifference> FindDifferences(const Picture& a, const Picture& b, int maxDifferences);

// The pair side by side with the found rectangles drawn over both.
Picture Preview(const Picture& a, const Picture& b, const std::vector<FoundDifference>& found);

struct ImportOptions {
  std::filesystem::path first, second;
  std::filesystem::path out;      // the content set to write
  std::filesystem::path preview;  // empty: none
  std::filesystem::path assets;   // the game's built-in resources, copied into the package
  nlohmann::ordered_json lang;    // the text source
  std::string worldNameKey = "WORLD_GARDEN";  // a key of the text source
  int maxDifferences = 12;
};

// Finds the differences, writes the content set (out/package is a package folder the game
// plays with --package-dir) and the preview; returns what it found. Throws ImportError.
std::vector<FoundDifference> ImportPair(const ImportOptions& options);

}  // namespace levelgen
