/*
 * Line looks a text up by face and content, and on a miss renders and stores it. A failed
 * rendering is stored too, so it is not repeated while its entry stays. EndFrame advances the
 * count Line stamps on entries, so it must run once per frame.
 */
#include "platform/sdl/TextLineCache.h"

#include <SDL_ttf.h>

#include <iterator>

#include "platform/sdl/FontLibrary.h"
#include "platform/widgets/Text.h"

namespace engine {
namespace {

constexpr std::size_t kManyLines = 512;
constexpr std::uint64_t kUnusedFrames = 120;

}  // namespace

TextLineCache::~TextLineCache() {
  for (auto& [key, entry] : lines_)
    if (entry.uploaded.texture) SDL_DestroyTexture(entry.uploaded.texture);
}

UploadedTexture TextLineCache::Line(const Font* font, int size, FontStyle style, const std::string& text) {
  if (text.empty()) return {};
  int face = FontLibrary::Get().FaceId(font, size, style);
  if (face < 0) return {};
  key_.assign(std::to_string(face));
  // The separator keeps keys apart: face 1 with "23" and face 12 with "3" would otherwise both
  // read "123".
  key_.push_back('\n');
  key_.append(text);
  auto it = lines_.find(key_);
  if (it == lines_.end()) {
    Entry entry;
    TTF_Font* ttf = FontLibrary::Get().Open(font, size, style);
    SDL_Surface* surface = ttf ? TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    if (surface) {
      entry.uploaded = textures_.FromSurface(surface);
      SDL_FreeSurface(surface);
    }
    it = lines_.emplace(key_, entry).first;
  }
  it->second.lastUsed = frame_;
  return it->second.uploaded;
}

void TextLineCache::EndFrame() {
  ++frame_;
  if (lines_.size() < kManyLines) return;
  for (auto it = lines_.begin(); it != lines_.end();) {
    // A line last used at count 10 goes at count 131.
    if (frame_ - it->second.lastUsed > kUnusedFrames) {
      if (it->second.uploaded.texture) SDL_DestroyTexture(it->second.uploaded.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
