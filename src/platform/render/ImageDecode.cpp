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

// Pixel buffers go back to a small pool when the last texture using them is gone, and the
// next picture reuses one: fresh megabytes would be faulted in page by page on every
// decode, which costs more than the copy itself. The pool keeps at most a few buffers.
class PixelPool {
public:
  static PixelPool& Get() {
    static PixelPool* pool = new PixelPool();  // never destroyed: textures may outlive statics
    return *pool;
  }

  // A buffer holding a copy of `size` bytes at `src`.
  std::shared_ptr<const std::vector<std::uint8_t>> Copy(const std::uint8_t* src, std::size_t size) {
    std::vector<std::uint8_t>* buffer = Take(size);
    buffer->assign(src, src + size);
    return std::shared_ptr<const std::vector<std::uint8_t>>(buffer, [](const std::vector<std::uint8_t>* b) {
      PixelPool::Get().Give(const_cast<std::vector<std::uint8_t>*>(b));
    });
  }

private:
  static constexpr std::size_t kMaxBuffers = 4;
  static constexpr std::size_t kMaxBytes = 64u << 20;

  std::vector<std::uint8_t>* Take(std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto best = free_.end();
    for (auto it = free_.begin(); it != free_.end(); ++it)
      if ((*it)->capacity() >= size && (best == free_.end() || (*it)->capacity() < (*best)->capacity())) best = it;
    if (best == free_.end()) {
      auto* fresh = new std::vector<std::uint8_t>();
      fresh->reserve(size);
      return fresh;
    }
    std::vector<std::uint8_t>* buffer = *best;
    free_.erase(best);
    freeBytes_ -= buffer->capacity();
    return buffer;
  }

  void Give(std::vector<std::uint8_t>* buffer) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_.size() >= kMaxBuffers || freeBytes_ + buffer->capacity() > kMaxBytes) {
      delete buffer;
      return;
    }
    freeBytes_ += buffer->capacity();
    free_.push_back(buffer);
  }

  std::mutex mutex_;
  std::vector<std::vector<std::uint8_t>*> free_;
  std::size_t freeBytes_ = 0;
};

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
  std::shared_ptr<const std::vector<std::uint8_t>> pixels;
  bool locked = SDL_MUSTLOCK(rgba) ? SDL_LockSurface(rgba) == 0 : true;
  if (locked) {
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    if (static_cast<std::size_t>(rgba->pitch) == row) {
      pixels = PixelPool::Get().Copy(src, row * static_cast<std::size_t>(rgba->h));
    } else {
      std::vector<std::uint8_t> packed;
      packed.reserve(row * static_cast<std::size_t>(rgba->h));
      for (int y = 0; y < rgba->h; ++y) {
        const std::uint8_t* line = src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y);
        packed.insert(packed.end(), line, line + row);
      }
      pixels = PixelPool::Get().Copy(packed.data(), packed.size());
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
