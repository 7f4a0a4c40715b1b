/*
 * Turns a font, size and style into an open SDL_ttf face, opening it on first request and
 * answering from a cache afterwards. Open and FaceId both go through Impl::lookup, which tries the
 * font's own file and then the default face; face() keeps the opened faces and bytes() the file
 * contents they are read from. Failures are cached as well, so asking again for the same face does
 * not go back to the file. The maps have no locking, so calls from several threads must not
 * overlap.
 */
#include "platform/sdl/FontLibrary.h"

#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/Text.h"

namespace engine {
namespace {

int ttfStyle(FontStyle style) {
  switch (style) {
    case FontStyle::Bold: return TTF_STYLE_BOLD;
    case FontStyle::Italic: return TTF_STYLE_ITALIC;
    case FontStyle::BoldAndItalic: return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    case FontStyle::Normal: break;
  }
  return TTF_STYLE_NORMAL;
}

std::filesystem::path resolve(const std::string& path) {
  std::filesystem::path p(path);
  return p.is_absolute() ? p : Paths::PackagePath() / p;
}

}  // namespace

struct FontLibrary::Impl {
  struct Face {
    TTF_Font* font;
    int id;
  };
  // File bytes by path; an empty entry marks a file that could not be read.
  std::unordered_map<std::string, std::shared_ptr<std::string>> files;
  // Keyed by the path as given, the size and the TTF style bits. Map nodes do not move, so a Face
  // pointer handed out stays valid while later faces are added.
  std::map<std::tuple<std::string, int, int>, Face> faces;
  int nextId = 0;

  const std::shared_ptr<std::string>& bytes(const std::string& path) {
    auto it = files.find(path);
    if (it != files.end()) return it->second;
    std::shared_ptr<std::string> data;
    if (auto read = ReadFile(path); read && !read->empty())
      data = std::make_shared<std::string>(std::move(*read));
    else
      Log::Warning("font file cannot be read: " + path);
    return files.emplace(path, std::move(data)).first->second;
  }

  // The face of a font file at a size and style; `name` is the font's path as given, empty
  // for the default face. Faces that cannot be opened are remembered as such.
  const Face* face(const std::string& name, int size, int style) {
    auto key = std::make_tuple(name, size, style);
    auto it = faces.find(key);
    if (it != faces.end()) return it->second.font ? &it->second : nullptr;
    std::string path = name.empty() ? std::string(kDefaultFontPath) : resolve(name).string();
    const auto& data = bytes(path);
    if (!data) {
      faces.emplace(key, Face{nullptr, -1});
      return nullptr;
    }
    // SDL reads from this buffer without copying it, and the font goes on loading glyphs from it,
    // so the entry in `files` must outlive the font. The 1 passed below makes SDL_ttf close rw,
    // even when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!font) {
      Log::Warning("font cannot be opened: " + path + " (" + TTF_GetError() + ")");
      faces.emplace(key, Face{nullptr, -1});  // not tried again
      return nullptr;
    }
    TTF_SetFontStyle(font, style);
    TTF_SetFontKerning(font, 0);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return &faces.emplace(key, Face{font, nextId++}).first->second;
  }

  const Face* lookup(const Font* font, int size, FontStyle style) {
    // A size of 0 or less becomes 1. Fonts that fail at the same size and style all end up at the
    // default face, cached under the empty name, and so share one id.
    size = size > 0 ? size : 1;
    int s = ttfStyle(style);
    if (font && !font->path.empty()) {
      if (const Face* f = face(font->path, size, s)) return f;
    }
    return face("", size, s);
  }
};

FontLibrary::FontLibrary() : impl_(new Impl()) {
  if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
}

FontLibrary& FontLibrary::Get() {
  static auto* library = new FontLibrary();
  return *library;
}

TTF_Font* FontLibrary::Open(const Font* font, int size, FontStyle style) {
  const Impl::Face* f = impl_->lookup(font, size, style);
  return f ? f->font : nullptr;
}

int FontLibrary::FaceId(const Font* font, int size, FontStyle style) {
  const Impl::Face* f = impl_->lookup(font, size, style);
  return f ? f->id : -1;
}

}  // namespace engine
