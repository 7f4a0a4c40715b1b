// The ad areas of screens: the placeholders of the ad root, their measuring, the banner's
// filler and its retry about once a second, the content moved up by a shown banner, and a
// screen's switch that shows and hides the ad with the screen.

#include <gtest/gtest.h>

#include <string>

#include "ManagerFixture.h"
#include "ads/AdTool.h"
#include "ads/AdsRegistration.h"
#include "ads/UGUINativeAdRoot.h"
#include "ads/UGUINativeAdUI.h"
#include "platform/Engine.h"
#include "platform/device/Device.h"
#include "platform/headless/OffscreenFrame.h"
#include "platform/widgets/Canvas.h"
#include "platform/io/Paths.h"
#include "platform/scene/Node.h"
#include "ui/BaseView.h"
#include "ui/CutoutAdapters.h"
#include "ui/UIComponents.h"
#include "UIScene.h"

namespace {

using adstest::AdsTest;

class NativeViewTest : public AdsTest {
protected:
  void SetUp() override {
    AdsTest::SetUp();
    engine::Paths::SetPackagePath(testsupport::SourcePath("assets"));
    engine::RegisterBuiltInComponents();
    RegisterUIComponents();
    RegisterCutoutAdapters();
    RegisterAds();
    testsupport::MakeUIScene();
  }

  // A screen declaring `type`, with a safe-area panel, inactive until it enters.
  BaseView& MakeView(NativeAdType type) {
    engine::Node* node = engine::Node::Create("HomeView");
    node->SetActive(false);
    engine::Node* panel = engine::Node::Create("SafeArea", node);
    safeArea = panel->AddComponent<CutoutSafeArea>();
    auto* view = node->AddComponent<BaseView>();
    view->nativeAdType = type;
    view->EnsureInit();
    return *view;
  }
  void Enter(BaseView& view) {
    view.node()->SetActive(true);
    view.OnEnter(nullptr);
  }
  void Exit(BaseView& view) {
    view.OnExit(nullptr);
    view.node()->SetActive(false);
  }
  UGUINativeAdUI* Placeholder(NativeAdType type) {
    auto* root = UGUINativeAdRoot::inst();
    if (!root) return nullptr;
    auto it = root->adDic.find(type);
    return it == root->adDic.end() ? nullptr : it->second.get();
  }
  static bool Visible(const engine::Ref<engine::Node>& n) { return n && n->activeInHierarchy(); }

  CutoutSafeArea* safeArea = nullptr;
};

struct ScaleCase {
  int width, height;
  float scale;
};

TEST_F(NativeViewTest, TheLevelCompleteAreaScalesUniformlyByTheScreensShape) {
  for (const ScaleCase c : {ScaleCase{1536, 2048, 0.9375f}, ScaleCase{1080, 2340, 1.0f}, ScaleCase{720, 1280, 0.6667f}}) {
    EXPECT_NEAR(UGUINativeAdUI::LevelCompleteScale(c.width, c.height), c.scale, 1e-4) << c.width << "x" << c.height;
  }
  engine::Device::SetScreenSize(1536, 2048);
  BaseView& view = MakeView(NativeAdType::LevelComplete);
  Enter(view);
  UGUINativeAdUI* ui = Placeholder(NativeAdType::LevelComplete);
  ASSERT_NE(ui, nullptr);
  EXPECT_FLOAT_EQ(ui->scale.x, 0.9375f);
  EXPECT_FLOAT_EQ(ui->scale.y, 0.9375f);
  EXPECT_FLOAT_EQ(ui->node()->rect().localScale().x, 0.9375f);
  EXPECT_FLOAT_EQ(ui->rootSize.x, 900 * 0.9375f);
  // The banner area scales by each axis.
  UGUINativeAdUI* banner = Placeholder(NativeAdType::Banner);
  ASSERT_NE(banner, nullptr);
  banner->InitAd();
  EXPECT_FLOAT_EQ(banner->scale.x, 1536.0f / 1080);
  EXPECT_FLOAT_EQ(banner->scale.y, 2048.0f / 1920);
}

TEST_F(NativeViewTest, AScreenWithoutAnAdTypeGetsNoPlaceholder) {
  BaseView& view = MakeView(NativeAdType::None);
  EXPECT_EQ(view.nativeAdUI.get(), nullptr);
  EXPECT_EQ(UGUINativeAdRoot::inst(), nullptr);
}

TEST_F(NativeViewTest, ABannerBeforeTheUnlockShowsTheFillerAndRetriesEachSecond) {
  BaseView& view = MakeView(NativeAdType::Banner);
  ASSERT_NE(view.nativeAdUI.get(), nullptr);
  UGUINativeAdUI* ui = Placeholder(NativeAdType::Banner);
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(Visible(ui->unReadyView)) << "nothing until the screen enters";
  Enter(view);
  EXPECT_TRUE(Visible(ui->unReadyView));
  {
    // On screen: the filler's strip along the bottom, nothing above it.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::OffscreenFrame frame(1080, 1920);
    ASSERT_TRUE(frame.ok());
    engine::Canvas::ForceUpdateCanvases();
    frame.Render();
    const engine::Pixel filler = frame.PixelAt(100, 80);
    EXPECT_EQ(filler.r, 0xEF);
    EXPECT_EQ(filler.g, 0xE4);
    EXPECT_EQ(filler.b, 0xCF);
    EXPECT_NE(frame.PixelAt(100, 400), filler) << "only the bottom strip";
  }
  fake->SetLoaded(adstest::kBanner, true);  // loaded, but ads are still locked
  Run(5);
  EXPECT_EQ(fake->Count("ShowBanner"), 0);
  EXPECT_TRUE(Visible(ui->unReadyView));
  EXPECT_FLOAT_EQ(safeArea->officeBottom, 0);

  // Unlocked without a banner: asked for about once a second.
  AdTool::inst().isAdUnlock = true;
  fake->SetLoaded(adstest::kBanner, false);
  fake->ClearCalls();
  Run(5);
  const int asks = fake->Count("IsBannerLoaded");
  EXPECT_GE(asks, 4);
  EXPECT_LE(asks, 6);
  // Once one is there, the next retry shows it; the filler goes and the content moves up.
  fake->SetLoaded(adstest::kBanner, true);
  Run(1.1);
  EXPECT_EQ(fake->Count("ShowBanner"), 1);
  EXPECT_TRUE(ui->isShow);
  EXPECT_FALSE(Visible(ui->unReadyView));
  EXPECT_TRUE(Visible(ui->bg));
  EXPECT_FLOAT_EQ(safeArea->officeBottom, ui->height);
  Run(3);
  EXPECT_EQ(fake->Count("ShowBanner"), 1) << "no retry while shown";

  // The screen leaves: the banner is hidden, the content back down, no more retries.
  Exit(view);
  EXPECT_EQ(fake->Count("HideBanner"), 1);
  EXPECT_FALSE(ui->isShow);
  EXPECT_FLOAT_EQ(safeArea->officeBottom, 0);
  EXPECT_FALSE(Visible(ui->unReadyView));
  fake->ClearCalls();
  Run(3);
  EXPECT_EQ(fake->Count("ShowBanner"), 0);
  EXPECT_EQ(fake->Count("IsBannerLoaded"), 1) << "only the preload after the hide asks";
}

TEST_F(NativeViewTest, TheBannerIsAskedForAtTheBottomOfTheSafeArea) {
  engine::Device::SetScreenSize(1080, 1920);
  AdTool::inst().isAdUnlock = true;
  fake->SetLoaded(adstest::kBanner, true);
  BaseView& view = MakeView(NativeAdType::Banner);
  Enter(view);
  Frames(2);
  auto calls = fake->Calls();
  AdRect shown{};
  for (const auto& c : calls)
    if (c.op == "ShowBanner") shown = c.rect;
  EXPECT_FLOAT_EQ(shown.x, 0);
  EXPECT_FLOAT_EQ(shown.width, 1080);
  EXPECT_FLOAT_EQ(shown.height, 168);
  EXPECT_FLOAT_EQ(shown.y, 1920 - 168);
}

}  // namespace
