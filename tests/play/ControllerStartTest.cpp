// The start of a play: the level-loading cover for its first second, the automatic hint the
// flow manager may ask for, and a countdown that starts at the level's time.

#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "launch/scenes/LoadingGameContext.h"
#include "launch/scenes/SceneComponents.h"
#include "play/GameMgr.h"
#include "ui/ContextManager.h"

namespace playtest {
namespace {

using Games::Lumora::ItemStatus;

// With the scene module's views registered, so that the cover is a real view over the play.
class ControllerStartTest : public PlayTest {
protected:
  void SetUp() override {
    PlayTest::SetUp();
    RegisterSceneViews();
  }
};

TEST_F(ControllerStartTest, LoadingCoverStaysForTheFirstSecond) {
  StartLevel(1, {}, false);
  EXPECT_TRUE(ContextManager::Instance().IsTargetContext<LoadingGameContext>());
  Run(0.9);
  EXPECT_TRUE(ContextManager::Instance().IsTargetContext<LoadingGameContext>());
  EXPECT_EQ(EmptyPointOrNone(1), std::nullopt) << "a tap reached the picture through the cover";
  Run(0.2);
  EXPECT_FALSE(ContextManager::Instance().IsTargetContext<LoadingGameContext>());
  EXPECT_NE(EmptyPointOrNone(1), std::nullopt);
}

TEST_F(ControllerStartTest, AutomaticHintAfterTheFirstSecondOnlyWhenAskedFor) {
  for (bool autoUseHint : {false, true}) {
    SCOPED_TRACE(autoUseHint ? "with the automatic hint" : "without it");
    GameMgr::Instance().autoUseHint = autoUseHint;
    StartLevel(1, [](peskel::GameConfigLevel& level) {
      level.SetNoClickGuideTime(0);
      level.SetGuideCount(0);
    }, false);
    Run(0.9);
    EXPECT_FALSE(Controller().guides().isGuideing());
    Run(0.2);
    EXPECT_EQ(Controller().guides().isGuideing(), autoUseHint);
    EXPECT_EQ(Controller().Get(0), autoUseHint ? ItemStatus::GuideClick : ItemStatus::None);
  }
}

TEST_F(ControllerStartTest, CountdownStartsAtTheLevelsTimeAndTicksEverySecond) {
  StartLevel(1, [](peskel::GameConfigLevel& level) {
    level.SetNoClickGuideTime(0);
    level.SetGameTime(45);
  }, false);
  ASSERT_FALSE(times.empty());
  EXPECT_EQ(times.front().left, 45);
  EXPECT_EQ(times.front().change, 0);
  EXPECT_FALSE(times.front().effect);
  times.clear();
  Run(3.05);
  ASSERT_EQ(times.size(), 3u);
  for (std::size_t i = 0; i < times.size(); ++i) {
    EXPECT_EQ(times[i].left, 44 - static_cast<int>(i));
    EXPECT_EQ(times[i].change, -1);
    EXPECT_FALSE(times[i].effect);
  }
}

}  // namespace
}  // namespace playtest
