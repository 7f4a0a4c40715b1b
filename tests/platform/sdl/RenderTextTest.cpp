// Texts drawn through SDL_ttf with the CJK face: Chinese renders, lines land where the
// layout put them, colours apply, and layouts measure with the real glyph advances.

#include <algorithm>

#include "RenderFixture.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextMeasurer.h"

namespace rendertest {
namespace {

using engine::Text;

struct Ink {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool any() const { return x1 >= 0; }
};

class RenderTextTest : public RenderTest {
protected:
  // A white backdrop with a text box of 700 × 160 at the screen centre.
  Text* MakeLabel(const std::string& s, Color color = Color::Black(), int size = 80) {
    Node* canvas = MakeCanvas("canvas");
    MakeImage("backdrop", canvas, {0, 0}, {1000, 600})->SetColor(Color::White());
    auto* text = MakeRect("label", canvas, {0, 0}, {700, 160})->AddComponent<Text>();
    text->SetText(s);
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    return text;
  }
  // The bounding box of the pixels that are not white within the backdrop.
  Ink InkOf() {
    Ink ink;
    for (int y = 960 - 300; y < 960 + 300; ++y)
      for (int x = 540 - 500; x < 540 + 500; ++x) {
        Pixel p = Frame().PixelAt(x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) continue;
        ink.x0 = std::min(ink.x0, x);
        ink.y0 = std::min(ink.y0, y);
        ink.x1 = std::max(ink.x1, x);
        ink.y1 = std::max(ink.y1, y);
      }
    return ink;
  }
};

TEST_F(RenderTextTest, ChineseTitleIsDrawnInsideItsLine) {
  Text* text = MakeLabel("第1关");
  Draw();
  engine::TextLayout layout = text->Layout();
  ASSERT_EQ(layout.lines.size(), 1u);
  engine::Rect line = layout.lines[0].rect;
  Vector2 lineMin = ScreenOf(text->node(), {line.xMin(), line.yMin()});
  Vector2 lineMax = ScreenOf(text->node(), {line.xMax(), line.yMax()});
  Ink ink = InkOf();
  ASSERT_TRUE(ink.any());
  // Dark pixels, within the laid-out line (glyphs may overhang it slightly) and spanning most of it.
  EXPECT_GE(ink.x0, lineMin.x - 4);
  EXPECT_LE(ink.x1, lineMax.x + 4);
  EXPECT_GE(ink.y0, lineMin.y - 20);
  EXPECT_LE(ink.y1, lineMax.y + 20);
  EXPECT_GT(ink.x1 - ink.x0, (lineMax.x - lineMin.x) * 0.7f);
  EXPECT_GT(ink.y1 - ink.y0, 40);
  Pixel darkest{255, 255, 255, 255};
  for (int x = ink.x0; x <= ink.x1; ++x) {
    Pixel p = Frame().PixelAt(x, (ink.y0 + ink.y1) / 2);
    if (p.r < darkest.r) darkest = p;
  }
  EXPECT_LT(darkest.r, 60);
}

TEST_F(RenderTextTest, DifferentCharactersDrawDifferentGlyphs) {
  // Missing glyphs would all draw the same box.
  std::vector<std::vector<bool>> shapes;
  for (const char* s : {"第", "关", "级"}) {
    Restart();
    MakeLabel(s);
    Draw();
    std::vector<bool> shape;
    for (int y = 960 - 60; y < 960 + 60; y += 2)
      for (int x = 540 - 60; x < 540 + 60; x += 2) shape.push_back(Frame().PixelAt(x, y).r < 128);
    EXPECT_NE(std::count(shape.begin(), shape.end(), true), 0) << s;
    shapes.push_back(shape);
  }
  EXPECT_NE(shapes[0], shapes[1]);
  EXPECT_NE(shapes[1], shapes[2]);
  EXPECT_NE(shapes[0], shapes[2]);
}

TEST_F(RenderTextTest, TextTakesItsColourAndAlpha) {
  for (Color color : {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, Color{0, 0.5f, 0, 0.5f}}) {
    Restart();
    MakeLabel("第1关", color);
    Draw();
    Ink ink = InkOf();
    ASSERT_TRUE(ink.any());
    // The most covered pixel of the middle row shows the colour blended over white.
    Pixel best{255, 255, 255, 255};
    int bestSum = 3 * 255;
    for (int x = ink.x0; x <= ink.x1; ++x) {
      Pixel p = Frame().PixelAt(x, (ink.y0 + ink.y1) / 2);
      if (p.r + p.g + p.b < bestSum) bestSum = p.r + p.g + p.b, best = p;
    }
    Color over{color.r * color.a + (1 - color.a), color.g * color.a + (1 - color.a), color.b * color.a + (1 - color.a), 1};
    EXPECT_TRUE(Near(best, ToPixel(over), 24)) << Show(best) << " wanted " << Show(ToPixel(over));
  }
}

TEST_F(RenderTextTest, LayoutMeasuresWithTheDrawnFont) {
  Text* narrow = MakeLabel("iiiiiiii");
  Frame();  // making a renderer installs its measurer
  float iWidth = narrow->preferredWidth();
  narrow->SetText("WWWWWWWW");
  float wWidth = narrow->preferredWidth();
  EXPECT_GT(wWidth, iWidth * 1.5f);
  // A drawn centred line has as much room on its left as on its right.
  Draw();
  Ink ink = InkOf();
  ASSERT_TRUE(ink.any());
  EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, 540.0, 6.0);
}

TEST_F(RenderTextTest, HostResetDoesNotLeaveTextsMeasuredUnlikeTheyAreDrawn) {
  Frame();
  engine::TextMeasurer::Reset();  // as a host reset does
  Text* text = MakeLabel("iiiiiiii");
  Draw();
  float drawnWidth = text->preferredWidth();
  EXPECT_LT(drawnWidth, engine::FixedAdvanceMeasurer().Advance(U'i', 80, nullptr) * 8 * 0.8f);
}

TEST_F(RenderTextTest, WrappedLinesAreDrawnOneBelowTheOther) {
  Text* text = MakeLabel("第一行文字很长很长很长很长");
  text->SetFontSize(60);
  Draw();
  engine::TextLayout layout = text->Layout();
  ASSERT_GE(layout.lines.size(), 2u);
  for (const engine::TextLine& line : layout.lines) {
    Vector2 mid = ScreenOf(text->node(), line.rect.center());
    bool dark = false;
    for (int x = static_cast<int>(line.rect.xMin()); x < static_cast<int>(line.rect.xMax()) && !dark; ++x)
      for (int dy = -10; dy <= 10 && !dark; ++dy)
        dark = Frame().PixelAt(static_cast<int>(ScreenOf(text->node(), {static_cast<float>(x), 0}).x),
                               static_cast<int>(mid.y) + dy).r < 100;
    EXPECT_TRUE(dark) << "line " << line.text;
  }
}

}  // namespace
}  // namespace rendertest
