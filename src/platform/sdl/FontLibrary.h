#pragma once
// The typefaces SDL_ttf draws and measures with. Each font file is read once and kept in
// memory; a TTF_Font is opened from those bytes once per size and style and kept for the
// life of the process. Texts without a font, or whose font file cannot be read, use the
// CJK-capable default face, so Chinese always renders. Kerning is off: a line's drawn
// width is then the sum of its glyph advances, which is how the text layout measures it.

#include <SDL_ttf.h>

#include <string>

namespace engine {

struct Font;
enum class FontStyle;

class FontLibrary {
public:
  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

  // The process-wide library (SDL_ttf is started on first use).
  static FontLibrary& Get();

  // The face for a font (nullptr: the default) at a pixel size; nullptr only when not even
  // the default face can be opened.
  TTF_Font* Open(const Font* font, int size, FontStyle style);
  // A small number that names the face Open returns for these arguments (for cache keys).
  int FaceId(const Font* font, int size, FontStyle style);

  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

private:
  FontLibrary();
  struct Impl;
  Impl* impl_;
};

}  // namespace engine
