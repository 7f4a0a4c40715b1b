// The home screen's start button: into the player's current level once per showing, and
// nothing but the tip without vitality.

#include <gtest/gtest.h>

#include "FlowTestSupport.h"
#include "menus/HomeContext.h"
#include "menus/HomeView.h"
#include "platform/core/Clock.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "play/GameContext.h"
#include "play/GameMgr.h"
#include "progress/GameData.h"
#include "progress/PrefsGameInfo.h"

namespace flowtest {
namespace {

class FlowHomeStartTest : public FlowTest {
protected:
  void SetUp() override {
    FlowTest::SetUp();
    Start(Table({{4}, {4}}, 10));
    // A player past the tutorial: entering home waits for the start button.
    GameData::Instance().GetGameInfo(GameType::LUMORA)->IsGuide = true;
    start = engine::Node::Create("HomeView")->AddComponent<HomeView>();
    button = engine::Node::Create("BtnStart", start->node())->AddComponent<engine::Button>();
    start->btnStart = button;
    start->OnEnter(std::make_shared<HomeContext>());
  }
  engine::Button* button = nullptr;
  HomeView* start = nullptr;
};

TEST_F(FlowHomeStartTest, WithoutVitalityOnlyTheTipShows) {
  GameData::Instance().SetVit(0);
  button->onClick();
  Settle();
  EXPECT_EQ(Tips(), (std::vector<std::string>{"体力不足!"}));
  EXPECT_EQ(CountOnStack<GameContext>(), 0);
  EXPECT_FALSE(start->isStartGame);
}

TEST_F(FlowHomeStartTest, VitalityThatRefilledOnHomeStartsTheLevel) {
  GameData::Instance().SetVit(0);
  GameData::Instance().CheckRecoverVit(false);  // the refill clock starts now
  engine::Clock::AdvanceMilliseconds((GameData::RECOVER_VIT_SECONDS + 1) * 1000);
  GameData::Instance().SetLastPlayGame(GameType::LUMORA);
  GameData::Instance().SetLastPlayWorldId(1);
  GameData::Instance().SetLastPlayLevelIndex(2);
  button->onClick();
  Settle();
  EXPECT_TRUE(Tips().empty());
  EXPECT_EQ(CountOnStack<GameContext>(), 1);
  EXPECT_EQ(GameData::Instance().Vit(), 0);  // the refilled point is spent on the level
}

TEST_F(FlowHomeStartTest, StartsTheLastPlayedLevelOncePerShowing) {
  GameData::Instance().SetLastPlayGame(GameType::LUMORA);
  GameData::Instance().SetLastPlayWorldId(1);
  GameData::Instance().SetLastPlayLevelIndex(2);
  button->onClick();
  button->onClick();  // a second tap before the level is up starts nothing more
  Settle();
  EXPECT_EQ(CountOnStack<GameContext>(), 1);
  EXPECT_EQ(GameMgr::Instance().currentLevelIndex, 2);
  EXPECT_EQ(GameData::Instance().Vit(), 4);
}

}  // namespace
}  // namespace flowtest
