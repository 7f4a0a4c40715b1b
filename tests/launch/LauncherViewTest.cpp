// The launcher's bar: progress calls tween it from wherever it stands, so calls that follow
// each other quickly never make it jump; the step name is never shown. And the bar of a
// download, which follows the share of files finished.

#include <gtest/gtest.h>

#include <cmath>

#include "TestHost.h"
#include "launch/GameLaunch.h"
#include "launch/LauncherView.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"

namespace {

class LauncherViewTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    engine::Node* root = engine::Node::Create("LauncherView");
    slider = engine::Node::Create("Progress", root)->AddComponent<engine::Slider>();
    label = engine::Node::Create("TxtProgress", root)->AddComponent<engine::Text>();
    label->SetText("old");
    view = root->AddComponent<LauncherView>();
    view->sliderProgress = slider;
    view->txtProgress = label;
    Frames(1);  // started: the bar tweens to 0
  }
  engine::Slider* slider = nullptr;
  engine::Text* label = nullptr;
  LauncherView* view = nullptr;
};

TEST_F(LauncherViewTest, CallsInQuickSuccessionTweenOnFromWhereTheBarIsAndNeverJump) {
  EXPECT_EQ(LauncherView::_instance, view);
  LauncherView::SetProgress("游戏初始化", 30, 0.2f);
  EXPECT_EQ(label->text(), "");
  float last = slider->value();
  float biggestStep = 0;
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1, 0.02);
      biggestStep = std::max(biggestStep, std::abs(slider->value() - last));
      EXPECT_GE(slider->value(), last) << "the bar went back";
      last = slider->value();
    }
  };
  step(5);  // half-way to 0.3
  const float before = slider->value();
  EXPECT_GT(before, 0.05f);
  EXPECT_LT(before, 0.3f);
  bool done = false;
  LauncherView::SetProgress("初始化SDK", 50, 0.2f, [&] { done = true; });
  EXPECT_FLOAT_EQ(slider->value(), before) << "a new call starts where the bar stands";
  step(12);
  EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
  EXPECT_TRUE(done);
  EXPECT_FALSE(LauncherView::tweener.IsActive());
  // One 0.02 s frame never moves more than the steepest part of a 0.2 s tween over 0.4.
  EXPECT_LT(biggestStep, 0.12f);
}

TEST_F(LauncherViewTest, HidingDestroysTheLauncherATenthOfASecondLater) {
  LauncherView::SetActive(false);
  EXPECT_FALSE(view->node()->activeSelf());
  engine::Ref<engine::Node> node = view->node();
  Frames(4, 0.02);
  EXPECT_TRUE(node);
  Frames(2, 0.02);
  EXPECT_FALSE(node);
  EXPECT_EQ(LauncherView::_instance, nullptr);
  LauncherView::SetProgress("", 60, 0.2f);  // no launcher: nothing happens
}

TEST(GameLaunchDownloadTest, TheBarRunsFromFortyToFiftyByTheShareOfFilesFinished) {
  struct Case {
    int finished, total, bar;
  };
  for (const Case c : {Case{0, 4, 40}, Case{1, 4, 42}, Case{2, 4, 45}, Case{3, 4, 47}, Case{4, 4, 50}, Case{0, 0, 50},
                       Case{9, 4, 50}}) {
    EXPECT_EQ(GameLaunch::DownloadProgress(c.finished, c.total), c.bar) << c.finished << "/" << c.total;
  }
}

}  // namespace
