#include "platform/render/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_thread.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/core/MainThread.h"

namespace engine {
namespace {

void initOnce() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// SDL keeps per-thread data (its error text) that it frees only on threads it started
// itself; a worker thread gives it back after each picture.
struct ThreadDataRelease {
  ~ThreadDataRelease() {
    if (!MainThread::IsMainThread()) SDL_TLSCleanup();
  }
};

std::shared_ptr<Texture> fromSurface(SDL_Surface* loaded, const std::string& path, std::string* error) {
  if (!loaded) {
    if (error) *error = std::string("cannot decode picture: ") + IMG_GetError();
    return nullptr;
  }
  SDL_Surface* rgba = loaded;
  if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
      if (error) *error = std::string("cannot convert picture: ") + SDL_GetError();
      return nullptr;
    }
  }
  auto texture = std::make_shared<Texture>();
  texture->path = path;
  texture->width = rgba->w;
  texture->height = rgba->h;
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  auto pixels = std::make_shared<std::vector<std::uint8_t>>(row * static_cast<std::size_t>(rgba->h));
  bool locked = SDL_MUSTLOCK(rgba) ? SDL_LockSurface(rgba) == 0 : true;
  if (locked) {
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    if (static_cast<std::size_t>(rgba->pitch) == row) {
      std::memcpy(pixels->data(), src, pixels->size());
    } else {
      for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels->data() + row * static_cast<std::size_t>(y), src + static_cast<std::size_t>(rgba->pitch) * y,
                    row);
    }
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  if (!locked) {
    if (error) *error = "cannot read picture pixels";
    return nullptr;
  }
  texture->pixels = std::move(pixels);
  return texture;
}

}  // namespace

std::shared_ptr<Texture> DecodeImage(std::string_view bytes, const std::string& path, std::string* error) {
  ThreadDataRelease release;
  initOnce();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    if (error) *error = std::string("cannot read picture bytes: ") + SDL_GetError();
    return nullptr;
  }
  return fromSurface(IMG_Load_RW(rw, 1), path, error);
}

std::shared_ptr<Texture> DecodeImageFile(const std::string& file, std::string* error) {
  ThreadDataRelease release;
  initOnce();
  return fromSurface(IMG_Load(file.c_str()), file, error);
}

}  // namespace engine
