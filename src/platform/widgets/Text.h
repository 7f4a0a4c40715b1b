#pragma once
// Text: a string drawn in a font at a size and colour, laid out in the node's rectangle.
// Lines break at '\n'; with horizontal wrapping they also break between words (and between
// any two full-width characters), a word longer than the width breaking where it must.
// Lines that do not fit the height are dropped with vertical truncation. Best fit picks the
// largest size between the minimum and maximum at which the whole text fits. Measuring goes
// through TextMeasurer, so headless results follow the fixed-advance rule.
//
// Template settings: "text" (string), "font" (font), "fontSize" (int > 0), "fontStyle"
// ("Normal" | "Bold" | "Italic" | "BoldAndItalic"), "lineSpacing" (number), "color"
// (colour), "alignment" ("UpperLeft" ... "LowerRight"), "horizontalOverflow" ("Wrap" |
// "Overflow"), "verticalOverflow" ("Truncate" | "Overflow"), "resizeTextForBestFit"
// (bool), "resizeTextMinSize" / "resizeTextMaxSize" (int > 0), "raycastTarget" (bool).

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/TextAnchor.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct TextLine {
  std::string text;
  Rect rect;  // local: left edge, bottom, measured width, line height
};

struct TextLayout {
  int fontSize = 0;  // the size used (best fit may lower it)
  std::vector<TextLine> lines;
  Vector2 size{};          // widest line × total height of the kept lines
  bool truncated = false;  // lines were dropped to fit the height
};

class Text : public Graphic {
public:
  GraphicKind kind() const override { return GraphicKind::Text; }

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> font);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);
  bool resizeTextForBestFit() const { return bestFit_; }
  void SetResizeTextForBestFit(bool value);
  int resizeTextMinSize() const { return minSize_; }
  void SetResizeTextMinSize(int size);
  int resizeTextMaxSize() const { return maxSize_; }
  void SetResizeTextMaxSize(int size);

  // The text laid out in the current rectangle.
  TextLayout Layout() const;
  // Lays the text out at a size in a box (width < 0: no wrapping width), with the other
  // settings of this text.
  TextLayout LayoutAt(int fontSize, Vector2 box) const;
  // Width of the text at fontSize without wrapping.
  float preferredWidth() const override;
  // Height of the text at fontSize, wrapped at the current width.
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }

  std::string TypeName() const override { return "Text"; }

private:
  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  bool bestFit_ = false;
  int minSize_ = 10;
  int maxSize_ = 40;
};

}  // namespace engine
