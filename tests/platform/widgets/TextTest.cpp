// Text layout with the fixed-advance measurer: widths, wrapping, truncation, best fit,
// alignment, and a replaced measurer.

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextMeasurer.h"

namespace widgettest {
namespace {

using engine::HorizontalWrapMode;
using engine::Text;
using engine::TextAnchor;
using engine::VerticalWrapMode;

// Checks text layout by comparing the lines, sizes and positions it returns with values worked out
// by hand. This works because the default measurer gives each character a fixed advance: the font
// size for full-width characters and half of it for others, with lines as high as the size. Tests
// make a Text in a box of known size, change one setting at a time and lay it out again, reducing
// the layout to its strings where only the line breaks matter. The last test swaps the measurer,
// which is global state, and puts the default back.
std::vector<std::string> LinesOf(const engine::TextLayout& layout) {
  std::vector<std::string> out;
  for (const auto& l : layout.lines) out.push_back(l.text);
  return out;
}

class TextTest : public WidgetTest {
protected:
  Text* MakeText(const std::string& s, Vector2 box, int size = 20) {
    Text* t = MakeRect("text", MakeCanvas("canvas"), {0, 0}, box)->AddComponent<Text>();
    t->SetFontSize(size);
    t->SetText(s);
    return t;
  }
};

using Lines = std::vector<std::string>;

// At the default size of 20, "a你b" is 10 + 20 + 10 = 40. Widths count characters, not UTF-8 bytes,
// of which "你好" has six.
TEST_F(TextTest, FullWidthCharactersAdvanceByTheSizeOthersByHalf) {
  struct Case {
    std::string text;
    float width;
  };
  for (const Case& c : {Case{"abc", 30}, Case{"你好", 40}, Case{"a你b", 40}, Case{"，。", 40}, Case{"ｱ1", 20} /* half-width katakana */,
                        Case{"한글", 40}, Case{"", 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_FLOAT_EQ(MakeText(c.text, {1000, 100})->preferredWidth(), c.width);
  }
}

TEST_F(TextTest, WrapsAtWordsAndBetweenFullWidthCharacters) {
  struct Case {
    std::string text;
    float width;
    Lines lines;
  };
  // An exact fit counts as fitting: "ab你好" is 20 + 40 = 60 in a width of 60. A word too long for a
  // line is cut, so "abcdefgh" at 35 gives three characters per line, and spaces at a break are
  // dropped.
  const Case cases[] = {
      {"hello world", 60, {"hello", "world"}},
      {"hello world", 110, {"hello world"}},
      {"你好世界", 50, {"你好", "世界"}},
      {"ab你好cd", 60, {"ab你好", "cd"}},
      {"abcdefgh", 35, {"abc", "def", "gh"}},
      {"one\ntwo three", 200, {"one", "two three"}},
      {"a  b", 15, {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Text* t = MakeText(c.text, {c.width, 1000});
    EXPECT_EQ(LinesOf(t->Layout()), c.lines);
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    // Without wrapping only the newlines in the text break lines, whatever the box width.
    EXPECT_EQ(t->Layout().lines.size(), static_cast<std::size_t>(std::count(c.text.begin(), c.text.end(), '\n') + 1));
  }
}

TEST_F(TextTest, TruncationDropsLinesThatDoNotFit) {
  // At a width of 50 "one two" would need 70, so each word gets its own line.
  Text* t = MakeText("one two three", {50, 45});  // three lines of 20 in 45
  auto layout = t->Layout();
  EXPECT_EQ(LinesOf(layout), (Lines{"one", "two"}));
  EXPECT_TRUE(layout.truncated);
  t->SetVerticalOverflow(VerticalWrapMode::Overflow);
  layout = t->Layout();
  EXPECT_EQ(LinesOf(layout), (Lines{"one", "two", "three"}));
  EXPECT_FALSE(layout.truncated);
  // The preferred height covers all three lines, 3 × 20, not the box's 45.
  EXPECT_FLOAT_EQ(t->preferredHeight(), 60);
}

// Six full-width characters in 100 × 50: at 25 four fit a line, two lines fill 50; at 26
// only three fit a line and two lines need 52.
TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
  Text* t = MakeText("你好世界你好", {100, 50});
  t->SetResizeTextForBestFit(true);
  t->SetResizeTextMinSize(10);
  t->SetResizeTextMaxSize(40);
  auto layout = t->Layout();
  EXPECT_EQ(layout.fontSize, 25);
  EXPECT_EQ(LinesOf(layout), (Lines{"你好世界", "你好"}));
  // Size 25 would still fit, but the upper limit now wins.
  t->SetResizeTextMaxSize(20);
  EXPECT_EQ(t->Layout().fontSize, 20);
  // At size 10 an "x" is 5 wide, so the lines need 100 of the 50 available; the size still doesn't
  // go below the minimum.
  t->SetText(std::string(200, 'x'));  // 10 lines of 20 even at 10: the minimum
  EXPECT_EQ(t->Layout().fontSize, 10);
}

// The lines are 20 and 40 wide and 20 high, and rect.y is a line's bottom. Centred, the 40 high
// block spans -20 to 20, so the first line's bottom is at 0; at the lower right it is -50 + 20 =
// -30.
TEST_F(TextTest, AlignmentPlacesTheLines) {
  Text* t = MakeText("ab\ncdef", {200, 100});  // local box from (-100, -50) to (100, 50)
  struct Case {
    TextAnchor anchor;
    float firstX, firstBottom, secondX;
  };
  for (Case c : {Case{TextAnchor::UpperLeft, -100, 30, -100}, Case{TextAnchor::MiddleCenter, -10, 0, -20},
                 Case{TextAnchor::LowerRight, 80, -30, 60}}) {
    t->SetAlignment(c.anchor);
    auto layout = t->Layout();
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines[0].rect.x, c.firstX);
    EXPECT_FLOAT_EQ(layout.lines[0].rect.y, c.firstBottom);
    EXPECT_FLOAT_EQ(layout.lines[1].rect.x, c.secondX);
    EXPECT_FLOAT_EQ(layout.lines[1].rect.width, 40);
  }
}

TEST_F(TextTest, BackendMeasurerReplacesTheFixedAdvance) {
  struct Mono : engine::TextMeasurer {
    // Ignores the character, so "你" is as wide as "a": 3 × 0.6 × 20 = 36.
    float Advance(char32_t, int size, const engine::Font*) const override { return 0.6f * static_cast<float>(size); }
    float LineHeight(int size, const engine::Font*) const override { return 1.25f * static_cast<float>(size); }
  };
  engine::TextMeasurer::SetCurrent(std::make_shared<Mono>());
  Text* t = MakeText("ab你", {1000, 1000});
  EXPECT_FLOAT_EQ(t->preferredWidth(), 36);
  EXPECT_FLOAT_EQ(t->preferredHeight(), 25);
  // Null brings the default measurer back, so the same Text must measure 10 + 10 + 20 = 40 again
  // and later tests don't inherit Mono.
  engine::TextMeasurer::SetCurrent(nullptr);
  EXPECT_FLOAT_EQ(t->preferredWidth(), 40);
}

}  // namespace
}  // namespace widgettest
