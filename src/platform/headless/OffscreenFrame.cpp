/*
 * Owns an SDL surface, a software renderer that draws into it and the engine Renderer on top,
 * built in that order and torn down in reverse. If a step fails the later ones stay null, and the
 * drawing and reading methods check for that.
 */
#include "platform/headless/OffscreenFrame.h"

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/headless/PngWriter.h"

namespace engine {

OffscreenFrame::OffscreenFrame() : OffscreenFrame(Device::ScreenWidth(), Device::ScreenHeight()) {}

// A size of zero or less becomes 1, so SDL is not asked for an empty surface.
OffscreenFrame::OffscreenFrame(int width, int height) : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) target_ = SDL_CreateSoftwareRenderer(surface_);
  if (!target_) {
    Log::Error(std::string("offscreen frame cannot be made: ") + SDL_GetError());
    return;
  }
  renderer_ = std::make_unique<Renderer>(target_);
}

OffscreenFrame::~OffscreenFrame() {
  renderer_.reset();  // its textures go before the renderer that owns them
  if (target_) SDL_DestroyRenderer(target_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenFrame::Render() {
  if (!renderer_) return;
  renderer_->RenderFrame();
  // SDL may batch draw commands; the flush carries them out so the surface holds the finished
  // picture.
  SDL_RenderFlush(target_);
}

Pixel OffscreenFrame::PixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // Rows are stored from the top while y counts from the bottom: at height 1920, y = 0 reads row
  // 1919.
  int row = height_ - 1 - y;
  const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + row * surface_->pitch + x * 4;
  Uint32 value = static_cast<Uint32>(p[0]) | static_cast<Uint32>(p[1]) << 8 | static_cast<Uint32>(p[2]) << 16 |
                 static_cast<Uint32>(p[3]) << 24;
  Pixel out;
  SDL_GetRGBA(value, surface_->format, &out.r, &out.g, &out.b, &out.a);
  return out;
}

const void* OffscreenFrame::pixels() const { return surface_ ? surface_->pixels : nullptr; }

int OffscreenFrame::pitch() const { return surface_ ? surface_->pitch : 0; }

bool OffscreenFrame::Screenshot(const std::filesystem::path& path, std::string* error) const {
  if (!surface_) {
    if (error) *error = "no frame";
    return false;
  }
  return WritePng(path, surface_->pixels, width_, height_, surface_->pitch, SDL_PIXELFORMAT_ARGB8888, error);
}

}  // namespace engine
