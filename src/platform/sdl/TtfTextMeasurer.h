#pragma once
// Text measuring with the real glyph advances of the faces SDL_ttf draws with, so that the
// lines the layout breaks are the lines that get drawn, at the width they are drawn. The
// distance between lines stays one font size (as in headless measuring): the layout of a
// text box keeps its line count whether it is drawn or not, and each drawn line is centred
// on its line box.

#include "platform/widgets/TextMeasurer.h"

namespace engine {

class TtfTextMeasurer : public TextMeasurer {
public:
  float Advance(char32_t c, int fontSize, const Font* font) const override;
  float LineHeight(int fontSize, const Font* font) const override;

  // Makes this the measurer of every text layout (until the host is reset).
  static void Install();
};

}  // namespace engine
