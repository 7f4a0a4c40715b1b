// The world map on its real template: the cards' states and colour slots, the unlock
// animation, the scroll to the current or celebrated world, and choosing a world.

#include <string>
#include <vector>

#include "MenusFixture.h"
#include "menus/LevelSelectContext.h"
#include "menus/WorldSelectContext.h"
#include "menus/WorldSelectView.h"
#include "platform/widgets/CanvasGroup.h"
#include "ui/NetworkErrorContext.h"

namespace menus_test {
namespace {

using State = WorldSelectView::ItemState;

class WorldSelectViewTest : public MenusTest {
protected:
  WorldSelectView* OpenMap(std::int32_t newAchSectionId = -1) {
    Stack().Push(std::make_shared<WorldSelectContext>(newAchSectionId));
    auto* view = View<WorldSelectView>(UIType::WorldSelectView);
    EXPECT_NE(view, nullptr);
    return view;
  }

  static bool Shows(engine::Node& card, const char* path) {
    engine::Node* n = card.Find(path);
    return n && n->activeSelf();
  }
  // What a card shows: its lock, its current mark or its complete mark.
  static std::string Shown(engine::Node& card) {
    std::string out;
    for (const char* mark : {"lock", "current", "complete"})
      if (Shows(card, mark)) out += (out.empty() ? "" : "+") + std::string(mark);
    return out;
  }
  static std::vector<std::string> AllShown(WorldSelectView& view) {
    std::vector<std::string> out;
    for (const auto& card : view.caches) out.push_back(card ? Shown(*card.get()) : "not made");
    return out;
  }
  static float GroupOffset(WorldSelectView& view) { return view.group->rect().anchoredPosition().y; }
  static float Step(WorldSelectView& view) { return view.itemHeight + view.spacingBottom; }
};

TEST_F(WorldSelectViewTest, WithoutAWorldToUnlockEveryCardIsLockedAndTheMapIsNotScrolled) {
  Start({{12, false}, {12, false}, {12, false}});
  Complete(1, 3);
  WorldSelectView* view = OpenMap();
  ASSERT_EQ(view->caches.size(), 3u);
  EXPECT_EQ(AllShown(*view), (std::vector<std::string>{"lock", "lock", "lock"}));
  EXPECT_EQ(GroupOffset(*view), 0);
  // Cards are named by world id and placed one step apart below the top margin.
  for (std::int32_t id = 1; id <= 3; ++id) {
    engine::Node* card = view->CardOf(id);
    ASSERT_NE(card, nullptr);
    EXPECT_FLOAT_EQ(card->rect().anchoredPosition().y, -(view->startPosition + Step(*view) * (id - 1)));
  }
  // The group holds every card.
  EXPECT_FLOAT_EQ(view->group->rect().sizeDelta().y,
                  view->startPosition + view->itemHeight * 3 + view->spacingBottom * 2);
}

TEST_F(WorldSelectViewTest, WorldOneOpensByItsRuleWithNoStarsAndTheOthersStayLocked) {
  Start({{12, true, 0}, {12, true, 20}, {12, true, 40}});
  ASSERT_EQ(GameData::Instance().Star(), 0);
  WorldSelectView* view = OpenMap();
  Run(2.0);
  EXPECT_EQ(AllShown(*view), (std::vector<std::string>{"current", "lock", "lock"}));
  EXPECT_EQ(GroupOffset(*view), 0);
  engine::Node* second = view->CardOf(2);
  engine::Text* need = second->Find("lock/txt_unlock_star")->GetComponent<engine::Text>();
  EXPECT_EQ(need->text(), "20");
  EXPECT_EQ(view->CardOf(1)->Find("progress/text_star")->GetComponent<engine::Text>()->text(), "0/12");
  EXPECT_FALSE(Record().GetWorld(2)->IsUnlock);
}

TEST_F(WorldSelectViewTest, AStarConditionMetOnOpeningShowsTheLockThenUnlocksAfterTheDelay) {
  Start({{12, true, 0}, {12, true, 5}, {12, true, 40}});
  Complete(1, 12);
  GameData::Instance().SetStar(5);
  WorldSelectView* view = OpenMap();
  ASSERT_NE(view->starCount.get(), nullptr);
  EXPECT_EQ(view->starCount->text(), "5") << "the header shows the stars the locks compare to";
  engine::Node* card = view->CardOf(2);
  ASSERT_NE(card, nullptr);
  // Stored as unlocked at once, shown locked for this build: no world is current, so no
  // scroll.
  EXPECT_TRUE(Record().GetWorld(2)->IsUnlock);
  EXPECT_EQ(GroupOffset(*view), 0);
  EXPECT_EQ(AllShown(*view), (std::vector<std::string>{"complete", "lock", "lock"}));
  Run(0.75);
  EXPECT_EQ(Shown(*card), "lock");
  // 0.8 s, then the mask's two steps of 0.3 s: the current mark comes in while the lock fades.
  Run(0.45);
  EXPECT_EQ(Shown(*card), "lock+current");
  EXPECT_LT(card->Find("lock")->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
  Run(0.8);
  EXPECT_EQ(Shown(*card), "current");
  EXPECT_FLOAT_EQ(card->Find("current")->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
  EXPECT_EQ(Shown(*view->CardOf(3)), "lock");

  // Shown again, the unlocked world is the current one and the map scrolls to it.
  Stack().Pop(UIType::WorldSelectView, false);
  Run(1.0);
  view = OpenMap();
  EXPECT_EQ(AllShown(*view), (std::vector<std::string>{"complete", "current", "lock"}));
  EXPECT_FLOAT_EQ(GroupOffset(*view), Step(*view));
}

TEST_F(WorldSelectViewTest, FiveColoursGiveTheSlotsOneToFourInTurn) {
  Start(std::vector<WorldPlan>(6));
  WorldSelectView* view = OpenMap();
  Run(0.5);  // the sixth card is below the screen: made during the entry
  ASSERT_EQ(view->sectionItemColors.size(), 5u);
  const std::vector<int> slots = {1, 2, 3, 4, 1, 2};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    SCOPED_TRACE("world " + std::to_string(i + 1));
    engine::Node* backs = view->caches[i]->Find("bg");
    for (std::size_t b = 0; b < backs->childCount(); ++b)
      EXPECT_EQ(backs->GetChild(b)->activeSelf(), backs->GetChild(b)->name() == std::to_string(slots[i]));
    const auto colour = view->sectionItemColors[static_cast<std::size_t>(slots[i])];
    EXPECT_EQ(view->caches[i]->Find("name")->GetComponent<engine::Text>()->color(), colour);
    // The progress keeps its own colour.
    EXPECT_NE(view->caches[i]->Find("progress/text_star")->GetComponent<engine::Text>()->color(), colour);
  }
}

TEST_F(WorldSelectViewTest, TheMapScrollsToTheFirstCurrentWorld) {
  Start(std::vector<WorldPlan>(10));
  Complete(1, 12);
  Complete(2, 12);
  Complete(3, 4);
  Record().GetWorld(3)->IsUnlock = true;
  WorldSelectView* view = OpenMap();
  EXPECT_EQ(Shown(*view->CardOf(3)), "current");
  EXPECT_FLOAT_EQ(GroupOffset(*view), Step(*view) * 2);
}

class WorldSelectCelebrationTest : public WorldSelectViewTest,
                                   public ::testing::WithParamInterface<std::pair<std::int32_t, float>> {};

TEST_P(WorldSelectCelebrationTest, ACelebratedWorldIsScrolledToAndGetsTheFireworks) {
  const auto [world, position] = GetParam();
  Start(std::vector<WorldPlan>(10));
  WorldSelectView* view = OpenMap(world);
  Frames(2);
  EXPECT_NEAR(view->scrollRect->verticalNormalizedPosition(), position, 0.01f);
  // The fireworks after the cards' entry (the lower the map, the more cards come in one
  // after another), the second 0.3 s after the first.
  EXPECT_FALSE(view->p1->node()->activeSelf());
  double waited = 0;
  for (; waited < 1.0 && !view->p1->node()->activeSelf(); waited += 1.0 / 60) Frames(1);
  EXPECT_TRUE(view->p1->node()->activeSelf());
  EXPECT_GE(waited, 0.25);
  EXPECT_FALSE(view->p2->node()->activeSelf());
  Run(0.4);
  EXPECT_TRUE(view->p2->node()->activeSelf());
  EXPECT_EQ(view->selectContext->newAchSectionId, -1);
}

// The last of ten worlds shows the bottom of the map, the first its top.
INSTANTIATE_TEST_SUITE_P(LastOrFirst, WorldSelectCelebrationTest,
                         ::testing::Values(std::pair<std::int32_t, float>{10, 0.0f},
                                           std::pair<std::int32_t, float>{1, 1.0f}),
                         [](const auto& info) { return "World" + std::to_string(info.param.first); });

TEST_F(WorldSelectViewTest, TheCardsOfTheScreenComeInOneAfterAnotherAndTheOthersAreMadeAfterThem) {
  Start(std::vector<WorldPlan>(20));
  WorldSelectView* view = OpenMap();
  // At once the first card; the others of the first screen one after another, each 0.01 s
  // later than the one before, then every card below the screen together.
  auto shown = [&] {
    std::size_t n = 0;
    for (const auto& card : view->caches) n += card && card->activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shown(), 1u);
  // Only the cards of the screen are made at once.
  std::size_t made = 0;
  for (const auto& card : view->caches) made += card ? 1 : 0;
  EXPECT_EQ(made, 5u);  // y of 230 .. 1462 in the window of 8 card heights from -240
  Run(0.06);
  EXPECT_GT(shown(), 1u);
  EXPECT_LT(shown(), 8u);
  Run(0.6);
  ASSERT_EQ(view->caches.size(), 20u);
  for (std::size_t i = 0; i < view->caches.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(view->caches[i]);
    EXPECT_TRUE(view->caches[i]->activeSelf());
    EXPECT_EQ(view->caches[i]->name(), std::to_string(i + 1));
  }
}

TEST_F(WorldSelectViewTest, ALockedWorldRefusesWithTheTip) {
  Start({{12, true, 0}, {12, true, 20}});
  WorldSelectView* view = OpenMap();
  Run(0.5);
  view->CardOf(2)->GetComponent<engine::Button>()->onClick();
  Run(0.5);
  EXPECT_EQ(Tips(), (std::vector<std::string>{WorldSelectView::LOCKED_TIP}));
  EXPECT_EQ(TopType(), &UIType::WorldSelectView);
  EXPECT_EQ(AllPlays(), 0u);
}

class WorldSelectChoiceTest : public WorldSelectViewTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(WorldSelectChoiceTest, ChoosingAWorldPlaysItsNextLevelOrOpensTheGridWhenFinished) {
  const std::int32_t done = GetParam();
  Start({{12}, {12}});
  Complete(1, done);
  WorldSelectView* view = OpenMap();
  Run(0.5);
  auto* button = view->CardOf(1)->GetComponent<engine::Button>();
  button->onClick();
  button->onClick();  // a second tap chooses nothing more
  Run(1.5);
  if (done == 12) {
    EXPECT_EQ(TopType(), &UIType::LevelSelectView);
    EXPECT_EQ(AllPlays(), 0u);
  } else {
    EXPECT_EQ(Plays(1, done), 1u);
    EXPECT_EQ(AllPlays(), 1u);
    EXPECT_EQ(GameData::Instance().Vit(), GameData::START_VIT - 1);
  }
  EXPECT_EQ(GameMgr::Instance().currentWorldId, 1);
  EXPECT_EQ(Stack().GetUIType(UIType::WorldSelectView), nullptr);
}

// No level, 3 of 12 (the fourth level plays) and a finished world (its grid).
INSTANTIATE_TEST_SUITE_P(Progress, WorldSelectChoiceTest, ::testing::Values(0, 3, 12),
                         [](const auto& info) { return "Done" + std::to_string(info.param); });

TEST_F(WorldSelectViewTest, OfflineAnUnfinishedWorldWaitsForTheNetworkDialogAndAFinishedOneDoesNot) {
  Start({{12}, {12}});
  Complete(1, 12);
  Complete(2, 2);
  engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
  WorldSelectView* view = OpenMap();
  Run(0.5);
  view->CardOf(2)->GetComponent<engine::Button>()->onClick();
  Run(0.5);
  EXPECT_EQ(TopType(), &UIType::NetworkErrorView);
  EXPECT_EQ(AllPlays(), 0u);
  // Closing the dialog abandons the choice; the map still answers.
  Stack().Pop(UIType::NetworkErrorView, true);
  Run(1.0);
  EXPECT_EQ(AllPlays(), 0u);
  view->CardOf(1)->GetComponent<engine::Button>()->onClick();
  Run(1.5);
  EXPECT_EQ(TopType(), &UIType::LevelSelectView);
}

TEST_F(WorldSelectViewTest, BackGoesHome) {
  Start({{12}});
  WorldSelectView* view = OpenMap();
  Run(0.5);
  view->btnBack->onClick();
  view->btnBack->onClick();
  Run(1.0);
  ASSERT_EQ(Stack().GetCount(), 1u);
  EXPECT_EQ(TopType(), &UIType::HomeView);
  EXPECT_FALSE(view->node()->activeSelf());
}

}  // namespace
}  // namespace menus_test
