#pragma once
// Pixels of a drawn picture, and PNG encoding and decoding of them (through cairo, which
// writes PNG with libpng). Pixels are 0x00RRGGBB words; the pictures are opaque.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levelgen/Scene.h"

namespace levelgen {

class Picture {
public:
  Picture() = default;
  Picture(int width, int height) : width_(width), height_(height), pixels_(std::size_t(width) * height, 0) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x] & 0xFFFFFFu; }
  std::uint32_t* Data() { return pixels_.data(); }
  const std::uint32_t* Data() const { return pixels_.data(); }

private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// Draws the whole scene, or only the pixels of `region` (the picture then has the region's
// size and its top left pixel is the region's top left pixel).
Picture Draw(const Scene& scene);
Picture Draw(const Scene& scene, const PixelBox& region);

std::string EncodePng(const Picture& picture);
// Empty when the bytes are not a PNG picture.
std::optional<Picture> DecodePng(std::string_view bytes);

// The largest difference of one colour channel between two pixels.
int ChannelDistance(std::uint32_t a, std::uint32_t b);

}  // namespace levelgen
