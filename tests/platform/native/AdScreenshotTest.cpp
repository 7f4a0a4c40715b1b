// The placeholder ads as drawn: a rewarded video, an interstitial and a banner over a game
// screen, rendered offscreen and checked at sampled pixels. With LUMORA_SCREENSHOT_DIR set
// the frames are also written there as PNG (ad-reward.png, ad-interstitial.png,
// ad-banner.png) for people to look at.

#include <cstdlib>

#include "PluginFixture.h"
#include "platform/headless/OffscreenFrame.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"

namespace plugintest {
namespace {

using engine::Pixel;

class AdScreenshotTest : public PluginTest {
protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PluginTest::SetUp();
    // A stand-in game screen below the ads: a light blue canvas.
    engine::Node* game = engine::Node::Create("Game");
    game->AddComponent<engine::Canvas>();
    engine::Node* back = engine::Node::Create("Back", game);
    back->rect().StretchToParent();
    back->AddComponent<engine::Image>()->SetColor({0.55f, 0.78f, 0.95f, 1});
    frame_ = std::make_unique<engine::OffscreenFrame>(1080, 1920);
    ASSERT_TRUE(frame_->ok());
  }
  void TearDown() override {
    frame_.reset();
    PluginTest::TearDown();
  }

  // Draws the frame and writes it when a folder is given. Pixels are sampled at screen
  // positions counted from the top-left corner.
  void Draw(const std::string& name) {
    engine::Canvas::ForceUpdateCanvases();
    frame_->Render();
    if (const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR"); dir && *dir) {
      std::string error;
      EXPECT_TRUE(frame_->Screenshot(std::filesystem::path(dir) / name, &error)) << error;
    }
  }
  Pixel At(int x, int yFromTop) const { return frame_->PixelAt(x, 1920 - 1 - yFromTop); }
  static bool Dark(Pixel p) { return p.r < 60 && p.g < 60 && p.b < 60; }
  static bool Yellow(Pixel p) { return p.r > 200 && p.g > 160 && p.b < 90; }
  static bool Red(Pixel p) { return p.r > 180 && p.g < 90 && p.b < 90; }
  static bool GameBlue(Pixel p) { return p.b > 200 && p.r < 170; }

  void ShowLoaded(AdFormat format, const std::string& key, const std::string& layout = "") {
    LoadNow(format, key);
    plugin->Show(format, key, layout);
    Frames(3);
    ASSERT_NE(Shown(format, key), nullptr);
  }

  std::unique_ptr<engine::OffscreenFrame> frame_;
};

TEST_F(AdScreenshotTest, RewardedVideoCoversTheScreenWithItsCountdownAndClose) {
  ShowLoaded(AdFormat::RewardVideo, "reward-unit");
  Run(2.2);
  Draw("ad-reward.png");
  EXPECT_TRUE(Dark(At(100, 1500)));
  EXPECT_TRUE(Red(At(965, 115)));    // the close button, top right
  EXPECT_TRUE(Yellow(At(540 - 150, 260)));  // the "广告" tag
}

TEST_F(AdScreenshotTest, InterstitialShowsItsCloseOnlyAfterTheDelay) {
  ShowLoaded(AdFormat::Interstitial, "int-unit");
  Draw("ad-interstitial-early.png");
  EXPECT_TRUE(Dark(At(965, 115)));
  Run(2.1);
  Draw("ad-interstitial.png");
  EXPECT_TRUE(Red(At(965, 115)));
  EXPECT_TRUE(Dark(At(100, 1500)));
}

TEST_F(AdScreenshotTest, BannerCoversItsRectangleOnly) {
  ShowLoaded(AdFormat::Banner, "banner-unit", R"({"posX":"0","posY":"1740","sizeX":"1080","sizeY":"180"})");
  Draw("ad-banner.png");
  EXPECT_TRUE(Yellow(At(20, 1750)));
  EXPECT_TRUE(Yellow(At(1060, 1910)));
  EXPECT_TRUE(GameBlue(At(540, 1730)));
  EXPECT_TRUE(GameBlue(At(540, 900)));
}

}  // namespace
}  // namespace plugintest
