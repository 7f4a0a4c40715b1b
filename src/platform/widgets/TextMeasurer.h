#pragma once
// How wide characters are and how far apart lines sit. Headless runs measure with a fixed
// advance: full-width (CJK and other East Asian wide) characters advance by the font size,
// every other character by half of it, and lines are one font size apart. A drawing backend
// installs a measurer that asks the real font.

#include <memory>

namespace engine {

struct Font;

class TextMeasurer {
public:
  virtual ~TextMeasurer() = default;
  virtual float Advance(char32_t c, int fontSize, const Font* font) const = 0;
  // Distance between baselines at line spacing 1.
  virtual float LineHeight(int fontSize, const Font* font) const = 0;

  static const TextMeasurer& Current();
  // nullptr puts the fixed-advance measurer back.
  static void SetCurrent(std::shared_ptr<const TextMeasurer> measurer);
  static void Reset();
};

class FixedAdvanceMeasurer : public TextMeasurer {
public:
  float Advance(char32_t c, int fontSize, const Font* font) const override;
  float LineHeight(int fontSize, const Font* font) const override;
};

// East Asian wide and full-width characters (CJK ideographs, kana, hangul, full-width forms).
bool IsFullWidth(char32_t c);

}  // namespace engine
