#pragma once
// A frame drawn without a window: a surface of the screen's size (Device::ScreenWidth ×
// ScreenHeight, 1080 × 1920 by default) under SDL's software renderer, drawn by the same
// Renderer a window uses. Render draws the current scene into it; the pixels can then be
// read (by screen position, y up, as everything else counts them) or written as PNG.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/sdl/Renderer.h"

namespace engine {

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Pixel&) const = default;
};

class OffscreenFrame {
public:
  // At the screen size.
  OffscreenFrame();
  OffscreenFrame(int width, int height);
  ~OffscreenFrame();
  OffscreenFrame(const OffscreenFrame&) = delete;
  OffscreenFrame& operator=(const OffscreenFrame&) = delete;

  // False when SDL could not make the surface or the renderer (SDL_GetError says why).
  bool ok() const { return renderer_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Clears and draws the current draw list; the pixels are up to date afterwards.
  void Render();
  // The pixel at a screen position (pixels from the bottom-left); transparent outside.
  Pixel PixelAt(int x, int y) const;
  // Rows from the top, `pitch` bytes apart, in SDL_PIXELFORMAT_ARGB8888.
  const void* pixels() const;
  int pitch() const;

  // Writes the frame as PNG (fast: zlib level 1). False and `error` on failure.
  bool Screenshot(const std::filesystem::path& path, std::string* error = nullptr) const;

  Renderer& renderer() { return *renderer_; }

private:
  int width_;
  int height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* target_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
