/*
 * Breaks a string into lines, measures them and places them in the node's rectangle. LayoutAt
 * splits the text at newlines, hands each paragraph to breakParagraph, then drops lines that
 * exceed the height; its rectangles are not yet positioned. Layout chooses the font size, calls
 * LayoutAt and positions the result by the alignment. The preferred sizes also use LayoutAt, with
 * unlimited height. Setters that can alter those sizes mark the layout dirty as well as the look.
 */
#include "platform/widgets/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/widgets/TextMeasurer.h"
#include "platform/widgets/Utf8.h"

namespace engine {
namespace {

constexpr float kEpsilon = 0.001f;

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

struct Measure {
  const TextMeasurer& m;
  int size;
  const Font* font;
  float operator()(char32_t c) const { return m.Advance(c, size, font); }
  float operator()(const std::u32string& s) const {
    float w = 0;
    for (char32_t c : s) w += m.Advance(c, size, font);
    return w;
  }
};

void trimTrailingSpaces(std::u32string& line) {
  while (!line.empty() && isSpace(line.back())) line.pop_back();
}

// Breaks one paragraph into lines no wider than maxWidth (maxWidth < 0: no limit).
void breakParagraph(const std::u32string& p, float maxWidth, const Measure& measure, std::vector<std::u32string>& out) {
  // Fills a line greedily, unit by unit. With 5-wide characters and a limit of 20, "aa bb" reaches
  // 15 after the space, "bb" would make 25, so the lines are "aa" and "bb".
  std::u32string line;
  float width = 0;
  // Set after the first break, so spaces at a wrap point vanish while a paragraph's own indent is
  // kept.
  bool continuation = false;
  bool content = false;  // the line holds something other than spaces
  auto flush = [&] {
    trimTrailingSpaces(line);
    out.push_back(line);
    line.clear();
    width = 0;
    content = false;
    continuation = true;
  };
  auto charByChar = [&](const std::u32string& unit) {
    for (char32_t c : unit) {
      float cw = measure(c);
      // Requiring content puts at least one character on each line, even when the limit is
      // narrower than that character. At 5 per character and a limit of 12, "abcde" becomes "ab",
      // "cd" and an open line "e" that later units may join.
      if (content && width + cw > maxWidth + kEpsilon) flush();
      line.push_back(c);
      width += cw;
      content = true;
    }
  };
  std::size_t i = 0;
  while (i < p.size()) {
    // The next unit: one space, one full-width character, or a word.
    std::size_t j = i + 1;
    if (!isSpace(p[i]) && !IsFullWidth(p[i]))
      while (j < p.size() && !isSpace(p[j]) && !IsFullWidth(p[j])) ++j;
    std::u32string unit = p.substr(i, j - i);
    i = j;
    if (isSpace(unit[0])) {
      if (line.empty() && continuation) continue;
      line += unit;
      width += measure(unit);
      continue;
    }
    float uw = measure(unit);
    if (maxWidth < 0 || width + uw <= maxWidth + kEpsilon) {
      line += unit;
      width += uw;
      content = true;
      continue;
    }
    // A line holding only indent spaces is not flushed, which would leave a blank line above the
    // word.
    if (content) flush();
    if (uw <= maxWidth + kEpsilon) {
      line += unit;
      width += uw;
      content = true;
    } else {
      charByChar(unit);
    }
  }
  // Pushed even when empty, so a blank paragraph still takes up one line of height.
  trimTrailingSpaces(line);
  out.push_back(line);
}

}  // namespace

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  LookChanged();
  SetLayoutDirty();
}

void Text::SetFont(std::shared_ptr<Font> font) {
  font_ = std::move(font);
  LookChanged();
  SetLayoutDirty();
}

void Text::SetFontSize(int size) {
  fontSize_ = std::max(1, size);
  LookChanged();
  SetLayoutDirty();
}

void Text::SetLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  LookChanged();
  SetLayoutDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  horizontalOverflow_ = mode;
  LookChanged();
  SetLayoutDirty();
}

void Text::SetResizeTextForBestFit(bool value) {
  bestFit_ = value;
  LookChanged();
  SetLayoutDirty();
}

// Preferred sizes are measured at fontSize_ and without truncation, so this setter and the ones
// below it leave the layout alone.
void Text::SetResizeTextMinSize(int size) {
  minSize_ = std::max(1, size);
  LookChanged();
}
void Text::SetResizeTextMaxSize(int size) {
  maxSize_ = std::max(1, size);
  LookChanged();
}
void Text::SetFontStyle(FontStyle style) {
  fontStyle_ = style;
  LookChanged();
}
void Text::SetAlignment(TextAnchor alignment) {
  alignment_ = alignment;
  LookChanged();
}
void Text::SetVerticalOverflow(VerticalWrapMode mode) {
  verticalOverflow_ = mode;
  LookChanged();
}

TextLayout Text::LayoutAt(int fontSize, Vector2 box) const {
  TextLayout out;
  out.fontSize = fontSize;
  if (text_.empty()) return out;
  Measure measure{TextMeasurer::Current(), fontSize, font_.get()};
  // A negative width means no wrapping, both for breakParagraph and for callers passing box.x =
  // -1.
  float wrapWidth = horizontalOverflow_ == HorizontalWrapMode::Wrap && box.x >= 0 ? box.x : -1;
  std::vector<std::u32string> lines;
  std::u32string all = DecodeUtf8(text_);
  std::size_t start = 0;
  while (true) {
    std::size_t nl = all.find(U'\n', start);
    std::u32string paragraph = all.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
    // Drops the carriage return of a "\r\n" ending so it does not end up in the line's text.
    if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
    breakParagraph(paragraph, wrapWidth, measure, lines);
    if (nl == std::u32string::npos) break;
    start = nl + 1;
  }
  float lineHeight = TextMeasurer::Current().LineHeight(fontSize, font_.get()) * lineSpacing_;
  if (verticalOverflow_ == VerticalWrapMode::Truncate && box.y >= 0 && lineHeight > 0) {
    // Only whole lines are kept: a height of 25 with 10-high lines keeps 2, and a height under one
    // line keeps none. The epsilon saves the last line when the fit is exact.
    auto fit = static_cast<std::size_t>(std::floor((box.y + kEpsilon) / lineHeight));
    if (lines.size() > fit) {
      lines.resize(fit);
      out.truncated = true;
    }
  }
  for (const auto& line : lines) {
    float w = measure(line);
    out.lines.push_back({EncodeUtf8(line), Rect{0, 0, w, lineHeight}});
    out.size.x = std::max(out.size.x, w);
  }
  out.size.y = lineHeight * static_cast<float>(out.lines.size());
  return out;
}

TextLayout Text::Layout() const {
  Rect r = DrawRect();
  Vector2 box{r.width, r.height};
  TextLayout layout;
  if (bestFit_) {
    int lo = std::min(minSize_, maxSize_), hi = std::max(minSize_, maxSize_);
    // Stays in use when no size fits; the final LayoutAt may then truncate the text.
    int chosen = lo;
    for (int size = hi; size >= lo; --size) {
      // The height is left unlimited so that the trial reports its full height; with truncation it
      // would seem to fit at sizes that lose lines.
      TextLayout trial = LayoutAt(size, {box.x, -1});
      bool fitsWidth = horizontalOverflow_ == HorizontalWrapMode::Wrap || trial.size.x <= box.x + kEpsilon;
      if (fitsWidth && trial.size.y <= box.y + kEpsilon) {
        chosen = size;
        break;
      }
    }
    layout = LayoutAt(chosen, box);
  } else {
    layout = LayoutAt(fontSize_, box);
  }
  // Place the lines by the alignment.
  float fx = HorizontalFraction(alignment_);
  float fy = VerticalFractionFromTop(alignment_);
  // y grows upwards, so lines step down from the top. Two 10-high lines centred in a rectangle
  // from 0 to 100 give top = 100 - 80 * 0.5 = 60 and line bottoms at 50 and 40.
  float top = r.yMax() - (r.height - layout.size.y) * fy;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    Rect& lr = layout.lines[i].rect;
    lr.x = r.x + (r.width - lr.width) * fx;
    lr.y = top - lr.height * static_cast<float>(i + 1);
  }
  return layout;
}

float Text::preferredWidth() const { return LayoutAt(fontSize_, {-1, -1}).size.x; }

float Text::preferredHeight() const {
  Rect r = DrawRect();
  return LayoutAt(fontSize_, {r.width, -1}).size.y;
}

}  // namespace engine
