#pragma once
// Rendered text lines of one renderer: each line is drawn by SDL_ttf once, in white, into
// a texture kept under its face (font, size, style) and text; drawing tints it with the
// text's colour through the vertex colours, so a colour change costs nothing. Lines not
// drawn for a while are dropped once there are many, so changing texts (a countdown, a
// score) do not pile up.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/sdl/TextureCache.h"

namespace engine {

struct Font;
enum class FontStyle;

class TextLineCache {
public:
  explicit TextLineCache(TextureCache& textures) : textures_(textures) {}
  ~TextLineCache();
  TextLineCache(const TextLineCache&) = delete;
  TextLineCache& operator=(const TextLineCache&) = delete;

  // The texture of one line of text (no texture for an empty line or a missing font).
  UploadedTexture Line(const Font* font, int size, FontStyle style, const std::string& text);
  // Ends a frame: counts it and drops lines unused for many frames when there are many.
  void EndFrame();

  std::size_t size() const { return lines_.size(); }

private:
  struct Entry {
    UploadedTexture uploaded;
    std::uint64_t lastUsed = 0;
  };
  TextureCache& textures_;
  std::unordered_map<std::string, Entry> lines_;
  std::string key_;  // reused between lookups
  std::uint64_t frame_ = 0;
};

}  // namespace engine
