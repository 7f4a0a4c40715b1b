// The currency bar and the coin counter as they are drawn (the real templates and art on the
// offscreen frame): the heart, the add button and the coin where the layout puts them, the
// white figures on the dark bars. With LUMORA_SHOT_DIR set, the frame is also written there
// as currency-bar.png.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "WidgetTestSupport.h"
#include "menus/widgets/PlayerInfoUI.h"
#include "platform/headless/OffscreenFrame.h"
#include "platform/render/SpriteCatalogFile.h"

namespace widget_test {
namespace {

class WidgetCurrencyBarLookTest : public WidgetTest {};

bool Reddish(engine::Pixel p) { return p.r > 180 && p.g < 140 && p.b < 160; }
bool Greenish(engine::Pixel p) { return p.g > 150 && p.r < 170 && p.b < 140; }
bool Golden(engine::Pixel p) { return p.r > 190 && p.g > 140 && p.b < 120; }
bool White(engine::Pixel p) { return p.r > 235 && p.g > 235 && p.b > 235; }

TEST_F(WidgetCurrencyBarLookTest, TheBarAndTheCounterDrawWhereTheLayoutPutsThem) {
  GameData::Instance().SetVit(3);
  GameData::Instance().ResetVitTime();
  // A backdrop like the menus' sky, and the anchor at the top of the screen.
  engine::Node* sky = AddImage("Sky");
  sky->rect().StretchToParent();
  sky->GetComponent<engine::Image>()->SetColor({0.55f, 0.78f, 0.95f, 1});
  engine::Node* anchor = engine::Node::Create(PlayerInfoUI::ANCHOR_NAME, stage);
  anchor->rect().SetAnchoredPosition({0, 860});
  PlayerInfoUI* bar = PlayerInfoUI::Attach(anchor);
  ASSERT_NE(bar, nullptr);
  Run(1.2);  // past the add button's first pulse

  engine::OffscreenFrame frame;
  ASSERT_TRUE(frame.ok());
  frame.Render();
  // The share of the pixels in a node's rectangle that pass `test`.
  const auto share = [&frame](engine::Node* n, bool (*test)(engine::Pixel)) {
    engine::Vector2 corners[4];
    n->rect().GetWorldCorners(corners);
    int hits = 0, all = 0;
    for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); x += 2)
      for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); y += 2, ++all)
        hits += test(frame.PixelAt(x, y)) ? 1 : 0;
    return all ? static_cast<double>(hits) / all : 0.0;
  };
  EXPECT_GT(share(bar->vitIconImg->node(), Reddish), 0.2) << "the heart";
  EXPECT_GT(share(bar->btnAddVit->node(), Greenish), 0.3) << "the add button";
  EXPECT_GT(share(bar->coinIconImg->node(), Golden), 0.3) << "the coin";
  // The white figures on the dark bars.
  EXPECT_GT(share(bar->vitTxt->node(), White), 0.05) << bar->vitTxt->text();
  EXPECT_GT(share(bar->txtCoin->node(), White), 0.03) << bar->txtCoin->text();
  if (const char* dir = std::getenv("LUMORA_SHOT_DIR")) {
    std::string error;
    EXPECT_TRUE(frame.Screenshot(std::filesystem::path(dir) / "currency-bar.png", &error)) << error;
  }
}

}  // namespace
}  // namespace widget_test
