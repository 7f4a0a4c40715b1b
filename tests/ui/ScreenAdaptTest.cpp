/*
 * Simulates devices by setting a screen size, and in places a safe area, then checks how the
 * interface adapts. The notch verdict decides the panel insets, the title bar's height and the
 * camera viewport, while canvas matching goes by the screen's aspect ratio. Device settings are
 * shared by the components, so a test changes them first and then makes the component look again:
 * by running a frame, by switching its node off and on, or by calling its refresh.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/device/Device.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/CanvasScaler.h"
#include "TestHost.h"
#include "ui/CutoutAdapters.h"
#include "ui/ScreenCutout.h"
#include "ui/UIAdaptive.h"

namespace {

class ScreenAdaptTest : public testsupport::HostTest {};

struct NotchCase {
  int width;
  int height;
  // With nullopt no safe area is given, and the table expects such a screen to be judged by its
  // size alone.
  std::optional<engine::Rect> safeArea;
  bool notched;
};

TEST_F(ScreenAdaptTest, NotchRules) {
  const NotchCase cases[] = {
      {1125, 2436, std::nullopt, true},                    // full safe area, still notched
      {1125, 2436, engine::Rect(0, 0, 1125, 2436), true},  // reported full safe area
      {828, 1792, std::nullopt, true},
      {1242, 2688, std::nullopt, true},
      {2436, 1125, std::nullopt, false},  // only the portrait sizes are listed
      {1080, 1920, std::nullopt, false},
      {1080, 2340, engine::Rect(0, 0, 1080, 2340), false},
      {1080, 2340, engine::Rect(0, 0, 1080, 2250), true},  // shorter safe area
      {1080, 2340, engine::Rect(0, 60, 1080, 2280), true},
      {1080, 1920, engine::Rect(40, 0, 1000, 1920), false},  // narrower only
  };
  for (const NotchCase& c : cases) {
    engine::Device::SetScreenSize(c.width, c.height);
    engine::Device::SetSafeArea(c.safeArea);
    EXPECT_EQ(ScreenCutout::IsCutoutScreen(), c.notched) << c.width << " x " << c.height;
  }
  // The last row left an unnotched screen set, yet both bands keep their heights. These getters do
  // not include the notch verdict, so a caller has to ask IsCutoutScreen as well.
  EXPECT_EQ(ScreenCutout::GetTopHeight(), 90);
  EXPECT_EQ(ScreenCutout::GetBottomHeight(), 102);
}

// On a screen narrower than 1080 x 1920 the expected adjustor is the reference aspect divided by
// the screen's: for 1080 x 2340, 0.5625 / 0.4615 = 1.21875. Elsewhere it stays 1.
struct AdaptCase {
  int width;
  int height;
  float match;
  float adjustor;
};

TEST_F(ScreenAdaptTest, UIAdaptiveMatchesWidthOnlyOnScreensNarrowerThanTheReference) {
  const AdaptCase cases[] = {
      {1080, 2340, 0, (1080.0f / 1920.0f) / (1080.0f / 2340.0f)},
      {1536, 2048, 1, 1},
      {1080, 1920, 1, 1},  // exactly the reference
      {1125, 2436, 0, (1080.0f / 1920.0f) / (1125.0f / 2436.0f)},
      {2048, 1536, 1, 1},
  };
  for (const AdaptCase& c : cases) {
    engine::Device::SetScreenSize(c.width, c.height);
    engine::Node* canvas = engine::Node::Create("Canvas");
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    // Starting at 0.5, which no row expects, proves that the component itself wrote the 0 or the
    // 1.
    scaler->SetMatchWidthOrHeight(0.5f);
    auto* adaptive = canvas->AddComponent<UIAdaptive>();
    Frames(1);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), c.match) << c.width << " x " << c.height;
    EXPECT_FLOAT_EQ(adaptive->adjustor, c.adjustor) << c.width << " x " << c.height;
    EXPECT_FLOAT_EQ(adaptive->device_width, static_cast<float>(c.width));
    EXPECT_FLOAT_EQ(adaptive->device_height, static_cast<float>(c.height));
    engine::Node::Destroy(canvas);
    Frames(1);
  }
}

// A vertically stretched panel in a 1000-unit-tall parent.
engine::Node* MakePanel(float pivotY) {
  engine::Node* parent = engine::Node::Create("Screen");
  // Both anchors sit on one point, so the parent stays 600 x 1000 whatever screen size a test
  // sets.
  parent->rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  parent->rect().SetSizeDelta({600, 1000});
  engine::Node* panel = engine::Node::Create("SafeArea", parent);
  panel->rect().SetAnchors({0, 0}, {1, 1});
  panel->rect().SetPivot({0.5f, pivotY});
  panel->rect().SetSizeDelta({0, 0});
  return panel;
}

// Edges of the panel as distances in from the parent's lower and upper edges.
void ExpectInsets(engine::Node* panel, float bottom, float top) {
  // Corner 0 is the lower left and corner 1 the upper left, so these two are enough to measure
  // both vertical insets.
  engine::Vector2 corners[4];
  engine::Vector2 parentCorners[4];
  panel->rect().GetWorldCorners(corners);
  panel->parent()->rect().GetWorldCorners(parentCorners);
  EXPECT_NEAR(corners[0].y - parentCorners[0].y, bottom, 1e-3);
  EXPECT_NEAR(parentCorners[1].y - corners[1].y, top, 1e-3);
}

TEST_F(ScreenAdaptTest, SafeAreaKeepsClearOfTheBandsOnNotchedScreens) {
  // Changing a panel's height moves its edges differently for each pivot, so the position has to
  // be corrected too. The same insets are expected for a centre, bottom and top pivot.
  for (float pivotY : {0.5f, 0.0f, 1.0f}) {
    engine::Device::SetScreenSize(1125, 2436);
    engine::Node* panel = MakePanel(pivotY);
    auto* area = panel->AddComponent<CutoutSafeArea>();
    ExpectInsets(panel, 102, 90);

    area->SetOfficeBottom(150);  // a banner below
    // The banner adds to the lower band, 102 + 150 = 252, and the panel moves within the call,
    // with no frame run in between.
    ExpectInsets(panel, 252, 90);

    engine::Device::SetScreenSize(1080, 1920);
    panel->SetActive(false);
    panel->SetActive(true);  // re-laid out each time it becomes active
    // Without a notch both bands drop out and only the banner's 150 remains.
    ExpectInsets(panel, 150, 0);

    area->isDisposeBannerOffice = false;
    area->SetOfficeBottom(40);  // noted, but the panel stays until it is next shown
    ExpectInsets(panel, 150, 0);
    EXPECT_EQ(area->officeBottom, 40);
    panel->SetActive(false);
    panel->SetActive(true);
    ExpectInsets(panel, 40, 0);
    engine::Node::Destroy(panel->parent());
    Frames(1);
  }
}

TEST_F(ScreenAdaptTest, TitleBarReachesBehindTheNotch) {
  engine::Device::SetScreenSize(828, 1792);
  engine::Node* parent = engine::Node::Create("Screen");
  parent->rect().SetSizeDelta({600, 1000});
  engine::Node* bar = engine::Node::Create("Title", parent);
  // Kept inactive until defaultHeight is set, so that the layout done on activation already sees
  // 160.
  bar->SetActive(false);
  bar->rect().SetAnchors({0, 1}, {1, 1});
  bar->rect().SetPivot({0.5f, 1});
  bar->rect().SetAnchoredPosition({0, -30});
  auto* title = bar->AddComponent<CutoutTitleAdapter>();
  title->defaultHeight = 160;
  bar->SetActive(true);
  // The top edge rises 90 above the parent and the height grows by the same 90, from 160 to 250.
  // The lower edge therefore stays 160 below the parent's top, as on a plain screen, and content
  // under the bar need not move. The earlier offset of -30 is overwritten.
  EXPECT_FLOAT_EQ(bar->rect().anchoredPosition().y, 90);
  EXPECT_FLOAT_EQ(bar->rect().size().y, 250);

  engine::Device::SetScreenSize(1080, 1920);
  bar->SetActive(false);
  bar->SetActive(true);
  EXPECT_FLOAT_EQ(bar->rect().anchoredPosition().y, 0);
  EXPECT_FLOAT_EQ(bar->rect().size().y, 160);
}

TEST_F(ScreenAdaptTest, CameraViewportFollowsTheNotch) {
  engine::Device::SetScreenSize(1242, 2688);
  engine::Node* node = engine::Node::Create("UICamera");
  auto* camera = node->AddComponent<engine::Camera>();
  auto* cutout = node->AddComponent<ScreenCutoutCamera>();
  Frames(1);
  EXPECT_EQ(cutout->camera.get(), camera);
  // A strip of 0.02 is left free at both ends, since 0.02 + 0.96 = 0.98.
  EXPECT_EQ(cutout->GetViewrectSize(), engine::Rect(0, 0.02f, 1, 0.96f));

  engine::Device::SetScreenSize(1080, 1920);
  cutout->RefreshViewRect();
  EXPECT_EQ(cutout->GetViewrectSize(), engine::Rect(0, 0, 1, 1));
  // A size that is not listed becomes notched through its safe area, 1800 being less than 1920.
  engine::Device::SetSafeArea(engine::Rect(0, 0, 1080, 1800));
  cutout->RefreshViewRect();
  EXPECT_EQ(cutout->GetViewrectSize(), cutout->cutoutSize);
}

}  // namespace

namespace {

TEST_F(ScreenAdaptTest, RegisteredByNameForTemplates) {
  RegisterCutoutAdapters();
  RegisterUIAdaptive();
  for (const char* name : {"CutoutSafeArea", "CutoutTitleAdapter", "ScreenCutoutCamera", "UIAdaptive"}) {
    const engine::ComponentType* type = engine::ComponentRegistry::Find(name);
    ASSERT_NE(type, nullptr) << name;
    // The created component must report the same name it was looked up by.
    EXPECT_EQ(type->create()->TypeName(), name);
  }
}

}  // namespace
