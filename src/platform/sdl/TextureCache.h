#pragma once
// The SDL textures of one SDL_Renderer. A Texture is uploaded on first use, once: from its
// decoded pixels, or else decoded from its file (a path relative to the package folder)
// with SDL2_image; the SDL texture is kept in the Texture's backendData and goes with it
// (a texture drawn by two renderers, a window and an offscreen frame, keeps one for each).
// Textures are converted to the renderer's own pixel format at upload, so drawing never
// converts. When the cache goes (its renderer is about to be destroyed) it destroys the
// SDL textures it made, so no Texture is left holding one of a dead renderer. A texture
// that cannot be loaded is reported once and drawn as nothing.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Sprite.h"

namespace engine {

// An uploaded texture, its size in pixels, and whether every pixel is fully opaque.
struct UploadedTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  bool opaque = false;
  std::uint64_t id = 0;  // never the same for two uploads, unlike the texture's address
};

class TextureCache {
public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The SDL texture of a texture, uploading it if needed; nullptr when it cannot be loaded.
  UploadedTexture Get(Texture& texture);
  // An SDL texture of the renderer's format from a surface, for blending (null on
  // failure); the caller owns it.
  UploadedTexture FromSurface(SDL_Surface* surface);

  SDL_Renderer* renderer() const { return renderer_; }
  Uint32 format() const { return format_; }

private:
  struct Binding;
  UploadedTexture Upload(Texture& texture);

  SDL_Renderer* renderer_;
  Uint32 format_;
  bool software_ = false;
  std::uint64_t id_;  // unique over the process, unlike the renderer's address
  std::vector<std::weak_ptr<Binding>> bindings_;
};

}  // namespace engine
