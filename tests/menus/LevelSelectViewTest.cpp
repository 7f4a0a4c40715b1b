// The level grid on its real template: open, current and closed buttons, the position it
// opens at, a closed level's tip (also through the network dialog), playing and going back.

#include <string>
#include <vector>

#include "MenusFixture.h"
#include "menus/LevelSelectContext.h"
#include "menus/LevelSelectView.h"
#include "menus/WorldSelectContext.h"

namespace menus_test {
namespace {

class LevelSelectViewTest : public MenusTest {
protected:
  LevelSelectView* OpenGrid(std::int32_t worldId) {
    // The context carries no world, so the current world has to be set before the push.
    GameMgr::Instance().currentWorldId = worldId;
    Stack().Push(std::make_shared<LevelSelectContext>());
    Frames(1);
    auto* view = View<LevelSelectView>(UIType::LevelSelectView);
    EXPECT_NE(view, nullptr);
    return view;
  }
  // Destroyed buttons can still be listed as children for a while, so they are left out; an empty
  // result means the grid has been cleared.
  static std::vector<engine::Node*> Buttons(LevelSelectView& view) {
    std::vector<engine::Node*> out;
    engine::Node* grid = view.group->node();
    for (std::size_t i = 0; i < grid->childCount(); ++i)
      if (!grid->GetChild(i)->IsDestroyed()) out.push_back(grid->GetChild(i));
    return out;
  }
  // Reads the node's own flag, not those of its parents, so a mark inside a hidden img_bg can
  // still count as shown.
  static bool Shows(engine::Node* button, const char* path) { return button->Find(path)->activeSelf(); }
  static void Click(engine::Node* button) { button->GetComponent<engine::Button>()->onClick(); }
};

// The progress is the number of completed levels in world 2, and the position is where the grid
// should open.
struct GridCase {
  std::int32_t progress;
  float position;
};

class LevelSelectGridTest : public LevelSelectViewTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(LevelSelectGridTest, TwelveLevelsInFourColumns) {
  const GridCase c = GetParam();
  // The first world uses up the ids 1 to 12, so the buttons of world 2 are named 13 to 24 while
  // their labels run from 1 to 12.
  Start({{12}, {12}});
  Complete(2, c.progress);
  LevelSelectView* view = OpenGrid(2);
  EXPECT_EQ(view->group->constraintCount(), 4);
  EXPECT_EQ(view->title->text(), "world 2");
  EXPECT_NEAR(view->openPosition, c.position, 1e-4);
  const auto buttons = Buttons(*view);
  ASSERT_EQ(buttons.size(), 12u);
  for (std::int32_t i = 0; i < 12; ++i) {
    SCOPED_TRACE("level index " + std::to_string(i));
    engine::Node* b = buttons[static_cast<std::size_t>(i)];
    EXPECT_EQ(b->name(), std::to_string(13 + i));  // the level's id
    EXPECT_EQ(b->Find("img_bg/Text")->GetComponent<engine::Text>()->text(), std::to_string(i + 1));
    // Completed levels and the one after them are open. With five done, indices 0 to 4 have a
    // star, 5 is open without one, and 6 to 11 are closed; with twelve done the comparison holds
    // for the whole grid.
    const bool open = i <= c.progress;
    EXPECT_EQ(Shows(b, "img_bg"), open);
    EXPECT_EQ(Shows(b, "img_unlock"), !open);
    if (open) {
      EXPECT_EQ(Shows(b, "img_bg/img_star"), i < c.progress);
    }
  }
}

// A finished world: every level open with its star, none current, 1 + 1/3. Five done: the
// sixth is current, 1 - (5/4)/3 + 1/3.
INSTANTIATE_TEST_SUITE_P(Progress, LevelSelectGridTest,
                         ::testing::Values(GridCase{12, 1.0f + 1.0f / 3}, GridCase{5, 1.0f - (5.0f / 4) / 3 + 1.0f / 3}),
                         [](const auto& info) { return "Done" + std::to_string(info.param.progress); });

TEST(LevelSelectScrollPosition, FollowsTheRowOfTheCurrentLevel) {
  // Twelve levels in four columns are three rows, and the row of the level is a fraction, not
  // rounded down: index 5 lies at 5/4 = 1.25, so 1 - 1.25/3 + 1/3 = 0.9167. Index 0 gives more
  // than 1, so the result is not clamped.
  EXPECT_NEAR(LevelSelectView::ScrollPosition(5, 4, 12), 0.9167f, 1e-4);
  EXPECT_NEAR(LevelSelectView::ScrollPosition(0, 4, 12), 1.0f + 1.0f / 3, 1e-6);
  EXPECT_NEAR(LevelSelectView::ScrollPosition(11, 4, 12), 1.0f - (11.0f / 4) / 3 + 1.0f / 3, 1e-6);
  // Fewer levels than a row: the top.
  EXPECT_EQ(LevelSelectView::ScrollPosition(1, 4, 3), 1.0f);
}

TEST_F(LevelSelectViewTest, AClosedLevelAnswersWithTheTipAndChangesNothing) {
  Start({{12}});
  Complete(1, 5);
  LevelSelectView* view = OpenGrid(1);
  // Five completed levels leave indices 0 to 5 open, so 8 is well inside the closed part.
  Click(Buttons(*view)[8]);
  Run(0.5);
  EXPECT_EQ(Tips(), (std::vector<std::string>{LevelSelectView::LOCKED_TIP}));
  EXPECT_EQ(AllPlays(), 0u);
  EXPECT_EQ(TopType(), &UIType::LevelSelectView);
}

TEST_F(LevelSelectViewTest, OfflineAClosedLevelShowsTheNetworkDialogFirstThenTheTip) {
  Start({{12}});
  Complete(1, 5);
  engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
  LevelSelectView* view = OpenGrid(1);
  Click(Buttons(*view)[8]);
  Run(0.5);
  EXPECT_EQ(TopType(), &UIType::NetworkErrorView);
  EXPECT_TRUE(Tips().empty());
  // The device is still offline when the dialog's button is pressed, so the tip does not wait for
  // the connection to return.
  View<NetworkErrorView>(UIType::NetworkErrorView)->btnPlay->onClick();
  Run(1.0);
  EXPECT_EQ(Tips(), (std::vector<std::string>{LevelSelectView::LOCKED_TIP}));
  EXPECT_EQ(AllPlays(), 0u);
}

TEST_F(LevelSelectViewTest, AnOpenLevelPlaysOnceAfterTheExitAnimationEvenOnADoubleTap) {
  Start({{12}});
  Complete(1, 12);
  LevelSelectView* view = OpenGrid(1);
  engine::Node* fourth = Buttons(*view)[3];
  Click(fourth);
  Click(fourth);
  // A different open level counts as a repeat too: the first tap decides, and later ones are
  // ignored while the exit animation runs.
  Click(Buttons(*view)[5]);
  EXPECT_EQ(AllPlays(), 0u);  // not before the exit animation
  Run(1.0);
  EXPECT_EQ(Plays(1, 3), 1u);
  EXPECT_EQ(AllPlays(), 1u);
  EXPECT_EQ(GameData::Instance().Vit(), GameData::START_VIT - 1);
  EXPECT_EQ(GameMgr::Instance().currentLevelIndex, 3);
  EXPECT_EQ(Stack().GetUIType(UIType::LevelSelectView), nullptr);
  // The view leaves the stack but its node is only hidden, so the pointer can still be used; its
  // buttons are gone.
  EXPECT_FALSE(view->node()->activeSelf());
  EXPECT_TRUE(Buttons(*view).empty());
}

TEST_F(LevelSelectViewTest, BackReturnsToTheMapWithNothingToCelebrate) {
  Start({{12}, {12}});
  Complete(1, 12);
  LevelSelectView* view = OpenGrid(1);
  view->btnBack->onClick();
  Run(1.0);
  ASSERT_EQ(Stack().GetCount(), 1u);
  auto map = std::dynamic_pointer_cast<WorldSelectContext>(Stack().PeekOrNull());
  ASSERT_NE(map, nullptr);
  // The world is complete, yet going back must not report it as newly achieved, so the value stays
  // -1.
  EXPECT_EQ(map->newAchSectionId, -1);
  EXPECT_EQ(AllPlays(), 0u);
}

TEST_F(LevelSelectViewTest, AnUnlockEventHidesTheLockMarksAndGivesOpenButtonsTheirColours) {
  Start({{12}});
  Complete(1, 4);
  LevelSelectView* view = OpenGrid(1);
  auto buttons = Buttons(*view);
  // Every button is given a visible lock and a red normal colour first, so that what the event
  // changes can be seen.
  for (engine::Node* b : buttons) {
    b->Find("lock")->SetActive(true);
    auto colours = b->GetComponent<engine::Button>()->colors();
    colours.normalColor = engine::Color{1, 0, 0, 1};
    b->GetComponent<engine::Button>()->SetColors(colours);
  }
  // The effect is checked without running a frame, so the view has to react within the dispatch
  // itself.
  HUIEventManager::Instance().DispatchUIEvent(enUIEventID::Data_UnLockSection);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(buttons[i]->Find("lock")->activeSelf());
    const bool reset = buttons[i]->GetComponent<engine::Button>()->colors().normalColor == view->_origincb.normalColor;
    // Four completed levels plus the current one make indices 0 to 4 open, and these get their
    // colours back. The rest stay red, although their lock marks are hidden as well.
    EXPECT_EQ(reset, i <= 4);
  }
}

}  // namespace
}  // namespace menus_test
