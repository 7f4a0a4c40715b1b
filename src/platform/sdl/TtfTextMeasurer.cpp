/*
 * Measures a character by its glyph advance in the SDL_ttf face for the font and size.
 * FixedAdvanceMeasurer steps in when the face or its metrics cannot be had, and it supplies the
 * line height in every case.
 */
#include "platform/sdl/TtfTextMeasurer.h"

#include <memory>

#include "platform/sdl/FontLibrary.h"
#include "platform/widgets/Text.h"

namespace engine {

float TtfTextMeasurer::Advance(char32_t c, int fontSize, const Font* font) const {
  // Line breaks take no width, so the font is not asked about them.
  if (c == U'\n' || c == U'\r') return 0;
  TTF_Font* face = FontLibrary::Get().Open(font, fontSize, FontStyle::Normal);
  int advance = 0;
  if (!face || TTF_GlyphMetrics32(face, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &advance) != 0)
    return FixedAdvanceMeasurer().Advance(c, fontSize, font);
  return static_cast<float>(advance);
}

float TtfTextMeasurer::LineHeight(int fontSize, const Font* font) const {
  return FixedAdvanceMeasurer().LineHeight(fontSize, font);
}

void TtfTextMeasurer::Install() { TextMeasurer::SetCurrent(std::make_shared<TtfTextMeasurer>()); }

}  // namespace engine
