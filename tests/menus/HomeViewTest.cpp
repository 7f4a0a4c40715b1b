// The home screen on its real template: the start button into the current level (once per
// entry, its number on the button), the tutorial player sent straight into play, the map
// and daily buttons, and the vitality that refilled while the player waited.

#include <string>
#include <vector>

#include "MenusFixture.h"
#include "cash/RedPackageButton.h"
#include "menus/HomeContext.h"
#include "menus/HomeView.h"
#include "menus/WorldSelectContext.h"
#include "platform/core/Clock.h"

namespace menus_test {
namespace {

class HomeViewTest : public MenusTest {
protected:
  HomeView* OpenHome() {
    Stack().Push(std::make_shared<HomeContext>());
    Frames(1);
    auto* view = View<HomeView>(UIType::HomeView);
    EXPECT_NE(view, nullptr);
    return view;
  }
};

TEST_F(HomeViewTest, ShowsTheCurrentLevelOnTheStartButtonWhichStartsItOnceOnADoubleTap) {
  Start({{12}, {12}});
  Record().lastPlayWorldId = 1;
  Record().lastPlayLevelIndex = 4;
  HomeView* view = OpenHome();
  EXPECT_EQ(view->txtLevel->text(), "第5关");
  EXPECT_TRUE(view->playerInfoAnchor);
  EXPECT_FALSE(view->btnRedPackage->node()->activeSelf());  // red packets do not work here
  view->btnStart->onClick();
  view->btnStart->onClick();
  Run(0.5);
  EXPECT_EQ(Plays(1, 4), 1u);
  EXPECT_EQ(AllPlays(), 1u);
  EXPECT_EQ(GameData::Instance().Vit(), GameData::START_VIT - 1);
  // Entered again, the button answers again.
  Stack().PopAll();
  Run(0.5);
  view = OpenHome();
  view->btnStart->onClick();
  Run(0.5);
  EXPECT_EQ(AllPlays(), 2u);
}

TEST_F(HomeViewTest, APlayerWhoHasNotFinishedTheTutorialGoesStraightIntoPlay) {
  Start({{12}});
  Record().IsGuide = false;
  OpenHome();
  Run(0.5);
  EXPECT_EQ(Plays(1, 0), 1u);
}

TEST_F(HomeViewTest, WithoutVitalityStartAndDailyOnlyShowTheTipUntilItRefills) {
  Start({{12}});
  GameData& data = GameData::Instance();
  data.SetVit(0);
  data.ResetVitTime();
  HomeView* view = OpenHome();
  view->btnStart->onClick();
  view->btnDaily->onClick();
  Run(0.5);
  EXPECT_EQ(Tips(), (std::vector<std::string>{GameData::VIT_SHORT_TIP, GameData::VIT_SHORT_TIP}));
  EXPECT_EQ(AllPlays(), 0u);
  EXPECT_EQ(TopType(), &UIType::HomeView);
  // A minute on home refills one point, taken by the start.
  engine::Clock::AdvanceMilliseconds((GameData::RECOVER_VIT_SECONDS + 1) * 1000);
  view->btnStart->onClick();
  Run(0.5);
  EXPECT_EQ(AllPlays(), 1u);
  EXPECT_EQ(data.Vit(), 0);
}

TEST_F(HomeViewTest, TheMapButtonOpensTheWorldMapInPlaceOfHome) {
  Start({{12}});
  HomeView* view = OpenHome();
  view->btnMap->onClick();
  Run(0.5);
  ASSERT_EQ(Stack().GetCount(), 1u);
  auto map = std::dynamic_pointer_cast<WorldSelectContext>(Stack().PeekOrNull());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->newAchSectionId, -1);
  EXPECT_FALSE(view->node()->activeSelf());
}

// The daily calendar has no view in this build: the stack refuses it and the player stays
// on home instead of an empty screen.
TEST_F(HomeViewTest, ADailyCalendarTheStackRefusesLeavesThePlayerOnHome) {
  Start({{12}});
  HomeView* view = OpenHome();
  view->btnDaily->onClick();
  Run(0.5);
  ASSERT_EQ(Stack().GetCount(), 1u);
  EXPECT_EQ(TopType(), &UIType::HomeView);
  EXPECT_TRUE(view->node()->activeSelf());
  EXPECT_EQ(GameData::Instance().Vit(), GameData::START_VIT);
}

}  // namespace
}  // namespace menus_test
