#pragma once
// Image assets as the scene sees them. A Texture is a picture by path and pixel size (its
// pixels, once decoded, belong to the backend that draws it); a Sprite is a rectangle of a
// texture with a pivot and 9-slice borders; a Font is a typeface file. The resource layer
// makes and shares them; widgets hold shared pointers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct Texture {
  std::string path;
  int width = 0;
  int height = 0;
  // Decoded RGBA8 pixels, row by row from the top, when something has decoded them.
  std::shared_ptr<const std::vector<std::uint8_t>> pixels;
  // Backend data (a GPU texture, say), owned by the backend.
  std::shared_ptr<void> backendData;
};

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;                // in texture pixels, origin bottom-left
  Vector2 pivot{0.5f, 0.5f};
  // 9-slice borders in pixels: left, bottom, right, top.
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  float pixelsPerUnit = 100;

  bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
  Vector2 size() const { return {rect.width, rect.height}; }
};

struct Font {
  std::string path;  // a TrueType/OpenType file
  std::string name;
};

}  // namespace engine
