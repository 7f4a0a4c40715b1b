#include "platform/widgets/TextMeasurer.h"

#include "platform/widgets/WidgetRuntime.h"

namespace engine {
namespace {

std::shared_ptr<const TextMeasurer>& current() {
  static auto* m = new std::shared_ptr<const TextMeasurer>(std::make_shared<FixedAdvanceMeasurer>());
  return *m;
}

}  // namespace

const TextMeasurer& TextMeasurer::Current() { return *current(); }

void TextMeasurer::SetCurrent(std::shared_ptr<const TextMeasurer> measurer) {
  WidgetRuntime::EnsureHooked();  // a host reset puts the fixed-advance measurer back
  current() = measurer ? std::move(measurer) : std::make_shared<FixedAdvanceMeasurer>();
}

void TextMeasurer::Reset() { SetCurrent(nullptr); }

bool IsFullWidth(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) ||   // Hangul Jamo
         (c >= 0x2E80 && c <= 0x303E) ||   // CJK radicals, symbols and punctuation
         (c >= 0x3041 && c <= 0x33FF) ||   // kana, CJK compatibility
         (c >= 0x3400 && c <= 0x4DBF) ||   // CJK extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||   // CJK unified ideographs
         (c >= 0xA000 && c <= 0xA4CF) ||   // Yi
         (c >= 0xAC00 && c <= 0xD7A3) ||   // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||   // CJK compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||   // CJK compatibility forms
         (c >= 0xFF00 && c <= 0xFF60) ||   // full-width forms
         (c >= 0xFFE0 && c <= 0xFFE6) ||   // full-width signs
         (c >= 0x1F300 && c <= 0x1F64F) || // pictographs and emoticons
         (c >= 0x20000 && c <= 0x3FFFD);   // CJK extensions B and later
}

float FixedAdvanceMeasurer::Advance(char32_t c, int fontSize, const Font*) const {
  if (c == U'\n' || c == U'\r') return 0;
  float size = static_cast<float>(fontSize);
  return IsFullWidth(c) ? size : size / 2;
}

float FixedAdvanceMeasurer::LineHeight(int fontSize, const Font*) const { return static_cast<float>(fontSize); }

}  // namespace engine
