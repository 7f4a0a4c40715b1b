#pragma once
// The game's interface art, drawn with cairo at the 1080 x 1920 design size in one soft,
// rounded style: warm outlines, a darker lip under every raised shape and a white gloss on
// top. Panels, buttons and bars are drawn for 9-slice stretching: their borders (left, top,
// right, bottom, in pixels) keep the corners, and the middle is the same along the
// stretched direction. The pictures are PNG with transparency; the same name always gives
// the same bytes.

#include <filesystem>
#include <string>
#include <vector>

namespace levelgen {

struct UiSprite {
  std::string name;
  int width = 0, height = 0;
  int left = 0, top = 0, right = 0, bottom = 0;  // 9-slice borders; all 0: not sliced
  bool Sliced() const { return left || top || right || bottom; }
};

// Every interface picture: panels, buttons in several colours, close and back icons,
// rings, a pointing hand, stars, a lock, a coin, a vitality heart, a red packet, a video
// mark, progress bars and full-screen backgrounds.
const std::vector<UiSprite>& UiSprites();

// The PNG file of one picture; throws std::invalid_argument for a name not in UiSprites().
std::string DrawUiSprite(const std::string& name);

// Writes <folder>/<name>.png for every picture and <folder>/sprites.json with the size of
// each and the borders of the sliced ones; throws std::runtime_error when a file cannot be
// written.
void WriteUiArt(const std::filesystem::path& folder);

}  // namespace levelgen
