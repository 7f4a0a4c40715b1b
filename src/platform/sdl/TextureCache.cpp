/*
 * Get returns the upload this cache already has for a Texture, or has Upload make one from pixels
 * or file through FromSurface. The uploads sit in a Binding that the Texture's backendData shares,
 * marked with the id of the cache that made them, while the cache keeps only weak pointers. So
 * whichever goes first, Texture or cache, destroys the SDL texture, and the other finds nothing
 * left to destroy. A cache must go before its renderer does.
 */
#include "platform/sdl/TextureCache.h"

#include <atomic>

#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/io/Paths.h"

namespace engine {

// The uploads of one texture, one per cache that drew it (a window and an offscreen frame
// may both); a failed load keeps a null texture so it is not tried again.
struct TextureCache::Binding {
  struct Upload {
    std::uint64_t owner;
    UploadedTexture uploaded;
  };
  std::vector<Upload> uploads;

  ~Binding() {
    for (Upload& u : uploads)
      if (u.uploaded.texture) SDL_DestroyTexture(u.uploaded.texture);
  }
  // Null means this cache has not tried the texture yet; a result holding a null texture means the
  // load failed. The pointer leads into the vector and is good only until uploads changes, so Get
  // copies the value at once.
  const UploadedTexture* Find(std::uint64_t owner) const {
    for (const Upload& u : uploads)
      if (u.owner == owner) return &u.uploaded;
    return nullptr;
  }
  void Release(std::uint64_t owner) {
    // The entry is removed along with its SDL texture, otherwise ~Binding would destroy the same
    // one again.
    std::erase_if(uploads, [owner](const Upload& u) {
      if (u.owner != owner) return false;
      if (u.uploaded.texture) SDL_DestroyTexture(u.uploaded.texture);
      return true;
    });
  }
};

namespace {

std::uint64_t nextCacheId = 1;

bool opaque(const SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  if (!f->Amask) return true;
  // The loop below reads whole 32-bit pixels, so other sizes with alpha count as not opaque, which
  // costs only the blending.
  if (f->BytesPerPixel != 4) return false;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & f->Amask) != f->Amask) return false;
  }
  return true;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer)
    : renderer_(renderer), format_(SDL_PIXELFORMAT_ARGB8888), id_(nextCacheId++) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // ARGB8888 is kept whenever the renderer lists it, otherwise its first format is used. If the
  // query failed, the zeroed info lists none and ARGB8888 stays.
  if (info.num_texture_formats > 0) {
    bool argb = false;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) argb = argb || info.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888;
    if (!argb) format_ = info.texture_formats[0];
  }
}

TextureCache::~TextureCache() {
  for (auto& weak : bindings_)
    if (auto binding = weak.lock()) binding->Release(id_);
}

UploadedTexture TextureCache::Get(Texture& texture) {
  if (auto* binding = static_cast<Binding*>(texture.backendData.get()))
    if (const UploadedTexture* uploaded = binding->Find(id_)) return *uploaded;
  return Upload(texture);
}

UploadedTexture TextureCache::FromSurface(SDL_Surface* surface) {
  if (!surface) return {};
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format_, 0);
  if (!converted) return {};
  UploadedTexture out;
  out.texture = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, converted->w, converted->h);
  if (out.texture) {
    SDL_UpdateTexture(out.texture, nullptr, converted->pixels, converted->pitch);
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    // Smooth scaling on a GPU. The software renderer (offscreen frames at screen size, where
    // little is scaled) keeps nearest sampling, which draws its tinted and turned sprites faster.
    if (!software_) SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    out.width = converted->w;
    out.height = converted->h;
    out.opaque = opaque(converted);
    static std::atomic<std::uint64_t> uploads{0};
    // Counting starts at 1 and only successful uploads take a number, so id 0 marks a result
    // without a texture.
    out.id = ++uploads;
  }
  SDL_FreeSurface(converted);
  return out;
}

UploadedTexture TextureCache::Upload(Texture& texture) {
  UploadedTexture uploaded;
  std::string error;
  const auto& pixels = texture.pixels;
  // Four bytes per pixel are needed, so 64 x 32 takes 8192. A shorter buffer is not read, and the
  // file is tried instead. The factors are widened first so that the product cannot overflow an
  // int.
  if (pixels && texture.width > 0 && texture.height > 0 &&
      pixels->size() >= static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4) {
    // The surface only borrows the pixels for the conversion.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels->data()), texture.width,
                                                              texture.height, 32, texture.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    uploaded = FromSurface(surface);
    if (surface) SDL_FreeSurface(surface);
  } else if (!texture.path.empty()) {
    std::filesystem::path file(texture.path);
    if (!file.is_absolute()) file = Paths::PackagePath() / file;
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    if (!surface) error = IMG_GetError();
    uploaded = FromSurface(surface);
    if (surface) SDL_FreeSurface(surface);
  } else {
    error = "no pixels and no file";
  }
  if (!uploaded.texture) {
    if (error.empty()) error = SDL_GetError();
    Log::Warning("texture cannot be loaded: " + (texture.path.empty() ? std::string("(unnamed)") : texture.path) +
                 " (" + error + ")");
  }
  // Another cache may have created the binding already; this upload then joins it.
  auto binding = std::static_pointer_cast<Binding>(texture.backendData);
  if (!binding) {
    binding = std::make_shared<Binding>();
    texture.backendData = binding;
  }
  binding->uploads.push_back({id_, uploaded});
  // Expired entries are swept only when the vector is full and would have to grow. With 64 entries
  // of which 40 have expired, 24 remain and the new one fits without reallocating.
  if (bindings_.size() >= 64 && bindings_.size() == bindings_.capacity())
    std::erase_if(bindings_, [](const std::weak_ptr<Binding>& w) { return w.expired(); });
  bindings_.push_back(binding);
  return uploaded;
}

}  // namespace engine
