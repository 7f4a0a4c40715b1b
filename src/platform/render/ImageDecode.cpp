#include "platform/render/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_thread.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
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

// Pictures larger than this are refused before decoding: SDL2_image allocates the whole
// surface a header claims before reading a pixel, so a file of a hundred bytes could ask
// for hundreds of gigabytes.
constexpr std::uint32_t kMaxPictureSide = 16384;
constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 25;  // 32 M pixels, 128 MB as RGBA

std::uint32_t bigEndian(std::string_view b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// The width and height a PNG or JPEG header claims; nothing when the bytes say none (the
// decoder then reports what is wrong).
std::optional<std::pair<std::uint32_t, std::uint32_t>> claimedSize(std::string_view b) {
  static constexpr char kPng[] = "\x89PNG\r\n\x1a\n";
  if (b.size() >= 24 && b.compare(0, 8, std::string_view(kPng, 8)) == 0 && b.compare(12, 4, "IHDR") == 0)
    return std::make_pair(bigEndian(b, 16, 4), bigEndian(b, 20, 4));
  if (b.size() < 4 || static_cast<std::uint8_t>(b[0]) != 0xFF || static_cast<std::uint8_t>(b[1]) != 0xD8) return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (static_cast<std::uint8_t>(b[at]) != 0xFF) return std::nullopt;
    const std::uint8_t marker = static_cast<std::uint8_t>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
      at += 2;
      continue;
    }
    const std::uint32_t length = bigEndian(b, at + 2, 2);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      return std::make_pair(bigEndian(b, at + 7, 2), bigEndian(b, at + 5, 2));
    }
    if (marker == 0xDA || length < 2) return std::nullopt;  // the scan comes after the frame header
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<Texture> DecodeImage(std::string_view bytes, const std::string& path, std::string* error) {
  ThreadDataRelease release;
  if (auto size = claimedSize(bytes)) {
    const auto [w, h] = *size;
    if (w > kMaxPictureSide || h > kMaxPictureSide || std::uint64_t{w} * h > kMaxPicturePixels) {
      if (error) *error = "picture too large: " + std::to_string(w) + " x " + std::to_string(h);
      return nullptr;
    }
  }
  initOnce();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    if (error) *error = std::string("cannot read picture bytes: ") + SDL_GetError();
    return nullptr;
  }
  return fromSurface(IMG_Load_RW(rw, 1), path, error);
}

}  // namespace engine
