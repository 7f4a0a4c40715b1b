// Two quick pops: the band waiting for the first uncovered view's exit clip must not arrive
// after the second pop has sent the band of the view now on top.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ViewStackFixture.h"
#include "ui/HUIEventManager.h"

namespace viewstack_test {
namespace {

using Lines = std::vector<std::string>;

class StaleCutoutTest : public ViewStackTest {
protected:
  void SetUp() override {
    ViewStackTest::SetUp();
    AddView(UIType::HomeView);
    AddAnimateView(UIType::PauseView, 0.2f, 0.5f);
    AddAnimateView(UIType::DialogView, 0.2f, 0.5f);
    HUIEventManager::Instance().AddUIEventListener(enUIEventID::UI_UPDATE_CUTOUT, handler_);
  }
  void TearDown() override {
    HUIEventManager::Instance().RemoveUIEventListener(enUIEventID::UI_UPDATE_CUTOUT, handler_);
    ViewStackTest::TearDown();
  }
  Lines seen;

private:
  HUIEventManager::OnUIEventHandler handler_{
      [this](HUIEvent& e) { seen.push_back(e.m_eventParams.cutoutConfig_param1.ToString()); }};
};

TEST_F(StaleCutoutTest, ALaterPopCancelsTheBandStillWaiting) {
  ASSERT_NE(UIType::HomeView.cutoutConfig.ToString(), UIType::PauseView.cutoutConfig.ToString());
  Stack().Push(std::make_shared<HomeContext>(1));
  Stack().Push(std::make_shared<PauseContext>(2));
  Stack().Push(std::make_shared<DialogContext>(UIType::DialogView, 3));
  Run(1.0);
  seen.clear();
  Stack().Pop(UIType::DialogView, true);  // uncovers the pause view: its band waits 0.5 s
  Run(0.1);
  Stack().Pop(UIType::PauseView, true);  // uncovers home: its band goes at once
  Run(1.0);
  EXPECT_EQ(seen, (Lines{UIType::HomeView.cutoutConfig.ToString()}));
}

TEST_F(StaleCutoutTest, ALonePopStillSendsTheDelayedBand) {
  Stack().Push(std::make_shared<HomeContext>(1));
  Stack().Push(std::make_shared<PauseContext>(2));
  Stack().Push(std::make_shared<DialogContext>(UIType::DialogView, 3));
  Run(1.0);
  seen.clear();
  Stack().Pop(UIType::DialogView, true);
  Run(0.3);
  EXPECT_TRUE(seen.empty());
  Run(0.4);
  EXPECT_EQ(seen, (Lines{UIType::PauseView.cutoutConfig.ToString()}));
}

}  // namespace
}  // namespace viewstack_test
