// The battle screens on the game's templates against the service stand-in: rows reused and
// hidden, a fought row's result across visits, the result dialogs, the cursor's landing,
// the revenge page, the history screen, the add button and a new group at a new day.

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/BattleGameView.h"
#include "battle/BattleHistoryView.h"
#include "battle/BattleMainView.h"
#include "battle/RedBattleButton.h"
#include "platform/scene/Template.h"
#include "progress/GameData.h"
#include "platform/core/Clock.h"

namespace battletest {
namespace {

using devserver::BattleSettings;

// Plays the battle screens frame by frame and checks the views, the stored player data and the
// replies together. A test sets the service rules first, opens a screen through OpenMain, which
// waits for the reply, and then clicks the views' own buttons. Reports are read through a listener
// that has to be in place before the fight that causes them. Screens are looked up by name under
// the canvas root, and a closed one can still be found there, inactive. So finding a view does not
// prove that it is open; the context stack or the active flag does.
class BattleScreensTest : public BattleTest {
protected:
  template <class V>
  V* ViewOf(const UIType& type) {
    engine::Node* n = ui.canvasRoot->Find(type.Name);
    return n ? n->GetComponent<V>() : nullptr;
  }
  BattleMainView* Main() { return ViewOf<BattleMainView>(UIType::BattleMainView); }
  BattleGameView* Game() { return ViewOf<BattleGameView>(UIType::BattleGameView); }

  // Opens the battle screen on a page and waits for its first reply.
  BattleMainView* OpenMain(int page = 0) {
    // Each page is filled by its own reply: page 0 by BATTLE_INFOS, the revenge page by
    // REVENGE_INFOS. The wait has to match the page.
    Await(page == 0 ? OPERATION::BATTLE_INFOS : OPERATION::REVENGE_INFOS, [&] { BattleMainContext::Push(page); });
    Frames(2);
    BattleMainView* view = Main();
    // A fatal ASSERT cannot be used in a method that returns a value, so this only records the
    // failure. Callers repeat the null check with ASSERT_NE before they touch the view.
    EXPECT_NE(view, nullptr) << "the battle screen is shown";
    return view;
  }
  void Close(const UIType& type) {
    ContextManager::Instance().Pop(type, true);
    Frames(2);
  }

  // The list keeps its hidden rows, so its size is not the number on screen. Only rows that exist
  // and whose own node is active are counted.
  static int ShownRows(const std::vector<engine::Ref<BattleItem>>& rows) {
    int n = 0;
    for (const auto& r : rows) n += r.get() && r->node()->activeSelf() ? 1 : 0;
    return n;
  }
  // A fought row swaps its button for a text, so both flags are checked along with the words.
  static bool ShowsResult(const BattleItem& row, const std::string& text) {
    return !row.btnBattle->node()->activeSelf() && row.txtBtnBattle->node()->activeSelf() &&
           row.txtBtnBattle->text() == text;
  }
  // Zero is the border between the two zones: the winning zone lies at positive x, the losing one
  // at negative x.
  static float CursorX(BattleGameView& game) { return game.cursor->rect().localPosition().x; }

  // A fight on the row: its button, the stop, and the result after half a second.
  void FightRow(BattleItem& row) {
    // The ASSERTs below leave only this helper, not the calling test, so callers check the dialog
    // themselves afterwards.
    row.btnBattle->onClick();
    Frames(2);
    ASSERT_NE(Game(), nullptr);
    // The view can outlive its screen, so the context stack has to confirm that the fight really
    // opened.
    ASSERT_TRUE(ContextManager::Instance().IsTargetContext<BattleGameContext>());
    Game()->btnPause->onClick();
    Run(0.6);
  }
};

TEST_F(BattleScreensTest, AGroupOfSixAfterEightHidesTwoRowsAndALaterEightShowsThemAgain) {
  Rules([](BattleSettings& s) { s.groupSize = 8; });
  BattleMainView* main = OpenMain();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->battleItemList.size(), 8u);
  EXPECT_EQ(ShownRows(main->battleItemList), 8);
  // The addresses of the first eight rows are kept, to tell reused rows from equal-looking new
  // ones at the end.
  std::vector<BattleItem*> made;
  for (auto& r : main->battleItemList) made.push_back(r.get());

  Rules([](BattleSettings& s) { s.groupSize = 6; });
  // The screen stays open and is refreshed in place, so the same row list has to take the smaller
  // group.
  Await(OPERATION::BATTLE_INFOS, [&] { main->SendRefreshCmd(true); });
  ASSERT_EQ(M().UserData().lastNetInfo->list.size(), 6u);
  ASSERT_EQ(main->battleItemList.size(), 8u) << "rows are never destroyed";
  // Rows 0 to 5 carry the six opponents; rows 6 and 7 stay in the list but are inactive.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(main->battleItemList[i]->node()->activeSelf(), i < 6) << "row " << i;
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(main->battleItemList[i]->txtName->text(), M().UserData().lastNetInfo->list[i].name);

  Rules([](BattleSettings& s) { s.groupSize = 8; });
  Await(OPERATION::BATTLE_INFOS, [&] { main->SendRefreshCmd(true); });
  ASSERT_EQ(main->battleItemList.size(), 8u);
  EXPECT_EQ(ShownRows(main->battleItemList), 8);
  for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(main->battleItemList[i].get(), made[i]) << "row reused";
  // Two refreshes have passed without a fight, so the day's five fights are all still there.
  EXPECT_EQ(main->battleCnt->text(), "今日剩余抢夺次数:5");
}

TEST_F(BattleScreensTest, AWonFightShowsItsDialogAndTheRowKeepsItsResultAcrossVisits) {
  Rules([](BattleSettings& s) {
    s.outcome = "win";
    // Amounts are in cents: a stake of 150 is shown as +1.50 and lifts the balance from 1000 to
    // 1150.
    s.stake = 150;
  });
  GiveBalance(1000);
  BattleMainView* main = OpenMain();
  ASSERT_NE(main, nullptr);
  // Listening starts before the fight, since the reply may already arrive during the frames that
  // FightRow runs.
  auto reports = Listen(OPERATION::BATTLE_START);
  FightRow(*main->battleItemList[0]);
  DialogContext* dialog = TopDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(&dialog->ViewType(), &UIType::BattleWinView);
  EXPECT_EQ(dialog->content, "+1.50元");
  EXPECT_EQ(dialog->title, "");
  EXPECT_EQ(Balance(), 1150);
  // The view is still found after closing, so the check is on its active flag and not on a null
  // result.
  EXPECT_EQ(Game()->node()->activeSelf(), false) << "the fight screen closed itself";
  EXPECT_TRUE(PumpUntil([&] { return !reports->got.empty(); }));
  // The pointer form of any_cast gives null for a payload of another type instead of throwing, so
  // this also checks what kind of reply came.
  EXPECT_NE(std::any_cast<BattleResult>(&reports->got.front()), nullptr) << "the stand-in took the report";
  EXPECT_TRUE(ShowsResult(*main->battleItemList[0], "抢夺成功"));
  // One of the five daily fights is used up.
  EXPECT_EQ(main->battleCnt->text(), "今日剩余抢夺次数:4");

  // The dialog lies above the battle screen, so it is closed first.
  Close(UIType::BattleWinView);
  Close(UIType::BattleMainView);
  main = OpenMain();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(ShowsResult(*main->battleItemList[0], "抢夺成功")) << "kept across visits";
  // The neighbouring row still has its button, which shows that the result belongs to the one row
  // and not to the whole list.
  EXPECT_TRUE(main->battleItemList[1]->btnBattle->node()->activeSelf());
}

TEST_F(BattleScreensTest, ALostFightShowsNothingWonAndSendsNoReport) {
  Rules([](BattleSettings& s) { s.outcome = "lose"; });
  BattleMainView* main = OpenMain();
  ASSERT_NE(main, nullptr);
  auto reports = Listen(OPERATION::BATTLE_START);
  FightRow(*main->battleItemList[0]);
  DialogContext* dialog = TopDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(&dialog->ViewType(), &UIType::BattleFailedView);
  EXPECT_EQ(dialog->content, "+0.00元");
  // The result is ignored on purpose: this wait is expected to run out after half a second. A
  // reply would end it early and fail the next line.
  PumpUntil([&] { return !reports->got.empty(); }, 0.5);
  EXPECT_TRUE(reports->got.empty());
  EXPECT_TRUE(ShowsResult(*main->battleItemList[0], "抢夺失败"));
}

TEST_F(BattleScreensTest, ARowWithoutFightsLeftOpensNothing) {
  BattleMainView* main = OpenMain();
  ASSERT_NE(main, nullptr);
  // The count is set after the screen opened, so the row still has a working button and only the
  // click itself can refuse the fight.
  M().UserData().leftBattleCnt = 0;
  main->battleItemList[0]->btnBattle->onClick();
  Frames(2);
  EXPECT_FALSE(ContextManager::Instance().IsTargetContext<BattleGameContext>());
}

// Stopping the sweep at any moment lands the cursor in the zone of the fixed outcome.
TEST_F(BattleScreensTest, StoppingTheCursorLandsInTheZoneOfTheOutcome) {
  for (int result : {1, 0}) {
    for (int trial = 0; trial < 30; ++trial) {
      // The fourth value fixes the outcome before the cursor moves: 1 wins, 0 loses.
      BattleUserInfo opponent{"对手", 1000, 100, result, false};
      BattleGameContext::Push(opponent);
      // Waits 1 to 7 frames depending on the trial, so that the stops below fall on different
      // points of the sweep.
      Frames(1 + trial % 7);
      BattleGameView* game = Game();
      ASSERT_NE(game, nullptr);
      const float right = game->rightImg->rect().rect().width;
      const float left = game->leftImg->rect().rect().width;
      ASSERT_GT(right, 0);
      ASSERT_GT(left, 0);
      // The sweep runs between the zones' far ends.
      float lo = 0, hi = 0;
      // At 1/60 s a frame, 14 frames are about 0.23 s, enough to see both ends of the sweep.
      for (int f = 0; f < 14; ++f) {  // longer than one sweep (0.2 s)
        Frames(1);
        lo = std::min(lo, CursorX(*game));
        hi = std::max(hi, CursorX(*game));
      }
      // Both extremes start at 0, so these two checks pass only if the cursor was really seen on
      // each side of the border.
      EXPECT_LT(lo, 0);
      EXPECT_GT(hi, 0);
      // Half a unit of tolerance absorbs rounding at the far ends.
      EXPECT_GE(lo, -left - 0.5f);
      EXPECT_LE(hi, right + 0.5f);
      game->btnPause->onClick();
      // The position is read after the second click, so a click that moved the cursor again would
      // be caught by the zone checks.
      game->btnPause->onClick();  // the stop works once
      const float x = CursorX(*game);
      if (result == 1) {
        // The border itself counts for either outcome, while the far end of a zone is excluded.
        EXPECT_GE(x, 0);
        EXPECT_LT(x, right);
      } else {
        EXPECT_GT(x, -left);
        EXPECT_LE(x, 0);
      }
      EXPECT_FALSE(game->btnPause->interactable());
      // Three frames are 0.05 s, well before the result is due at half a second, so the fight
      // screen is still open and is closed by hand below.
      Frames(3);
      EXPECT_EQ(CursorX(*game), x) << "the cursor stays where it landed";
      Close(UIType::BattleGameView);
    }
  }
}

TEST_F(BattleScreensTest, TheRevengePageListsRobberiesAndAFoughtOneShowsItsResult) {
  Rules([](BattleSettings& s) {
    // The next robbery takes 200 cents, and the fight to get it back is set to be lost.
    s.robNext = true;
    s.robCredit = 200;
    s.back = "lose";
  });
  GiveBalance(1000);
  Group();  // the day's counts come with the first group
  // The heartbeat brings the robbery and its notice, which has to be closed before the battle
  // screen is opened.
  Heart();
  Close(UIType::BattleNotifyView);
  BattleMainView* main = OpenMain(1);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->recordList->node()->activeSelf());
  EXPECT_FALSE(main->battleList->node()->activeSelf());
  ASSERT_EQ(main->revengeItemList.size(), 1u);
  RevengeItem& row = *main->revengeItemList[0];
  // The 200 robbed cents appear as a loss with a minus sign.
  EXPECT_EQ(row.txtMoney->text(), "-2.00元");
  // The time depends on the clock, so only its length is checked: 19 characters, as in 2026-03-01
  // 12:00:00.
  EXPECT_EQ(row.txtTime->text().size(), 19u) << row.txtTime->text();
  EXPECT_TRUE(row.btnBattle->node()->activeSelf());

  auto reports = Listen(OPERATION::BATTLE_START);
  row.btnBattle->onClick();
  Frames(2);
  ASSERT_NE(Game(), nullptr);
  Game()->btnPause->onClick();
  Run(0.6);
  ASSERT_NE(TopDialog(), nullptr);
  EXPECT_EQ(TopDialog()->content, "+0.00元");
  // Unlike a lost fight from the group page, a lost revenge does send a report.
  EXPECT_TRUE(PumpUntil([&] { return !reports->got.empty(); })) << "a lost revenge is reported";
  EXPECT_FALSE(row.btnBattle->node()->activeSelf());
  EXPECT_TRUE(row.txtBtnBattle->node()->activeSelf());
  EXPECT_EQ(row.txtBtnBattle->text(), "抢夺失败");

  // The other page asks for the group when turned on.
  auto groups = Listen(OPERATION::BATTLE_INFOS);
  main->tgBattle->SetIsOn(true);
  // The lists swap as soon as the toggle turns on, before the reply for the group has been waited
  // for.
  EXPECT_TRUE(main->battleList->node()->activeSelf());
  EXPECT_FALSE(main->recordList->node()->activeSelf());
  EXPECT_TRUE(PumpUntil([&] { return !groups->got.empty(); }));
}

TEST_F(BattleScreensTest, TheHistoryListsTheWonFights) {
  Rules([](BattleSettings& s) {
    s.outcome = "win";
    s.stake = 150;
  });
  BattleMainView* main = OpenMain();
  ASSERT_NE(main, nullptr);
  auto reports = Listen(OPERATION::BATTLE_START);
  FightRow(*main->battleItemList[0]);
  // The history comes from the service, so the win has to be reported there before the history is
  // asked for.
  ASSERT_TRUE(PumpUntil([&] { return !reports->got.empty(); }));
  Close(UIType::BattleWinView);
  Await(OPERATION::BATTLE_HISTORY, [&] { main->btnHistory->onClick(); });
  Frames(2);
  auto* history = ViewOf<BattleHistoryView>(UIType::BattleHistoryView);
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(history->battleItemList.size(), 1u);
  EXPECT_EQ(history->battleItemList[0]->txtMoney->text(), "+1.50元");
  // The entry names the opponent of row 0, the one just fought.
  EXPECT_EQ(history->battleItemList[0]->txtName->text(), M().UserData().lastNetInfo->list[0].name);
  EXPECT_EQ(history->historyTxt->text(), "已连胜1场");
}

TEST_F(BattleScreensTest, TheAddButtonWaitsOutThePauseAfterAnAddition) {
  BattleMainView* main = OpenMain();
  ASSERT_NE(main, nullptr);
  Frames(1);
  EXPECT_TRUE(main->btnAddCnt->interactable());
  EXPECT_TRUE(main->btnAddCntTitle->activeSelf());
  EXPECT_FALSE(main->addTimeTxt->node()->activeSelf());
  // Without a video the button only asks for one.
  main->btnAddCnt->onClick();
  EXPECT_EQ(M().UserData().leftBattleCnt, 5);

  // Calls the addition directly, which raises the count from 5 to 6 and starts a pause of 20
  // minutes.
  M().AddBattleCnt();  // as a watched video does
  Frames(1);
  EXPECT_EQ(main->battleCnt->text(), "今日剩余抢夺次数:6");
  EXPECT_FALSE(main->btnAddCnt->interactable());
  EXPECT_FALSE(main->btnAddCntTitle->activeSelf());
  EXPECT_TRUE(main->addTimeTxt->node()->activeSelf());
  // A frame of 1/60 s has passed since the addition.
  EXPECT_EQ(main->addTimeTxt->text(), "19:59");
  // 61 s and two frames after the addition, a little under 18:59 remains, and the part of a second
  // is cut off: 18:58.
  engine::Clock::AdvanceMilliseconds(61000);
  Frames(1);
  EXPECT_EQ(main->addTimeTxt->text(), "18:58");
  // Together with the 61 s this makes 1201 s, one second past the 1200 s of the pause.
  engine::Clock::AdvanceMilliseconds(19 * 60 * 1000);
  Frames(1);
  EXPECT_TRUE(main->btnAddCnt->interactable());
  EXPECT_FALSE(main->addTimeTxt->node()->activeSelf());

  // With no additions left for the day, a click on the enabled button leaves the count at 6.
  M().UserData().leftAddCnt = 0;
  main->btnAddCnt->onClick();
  EXPECT_EQ(M().UserData().leftBattleCnt, 6);
}

TEST_F(BattleScreensTest, ANewDayAsksTheOpenScreenForANewGroup) {
  BattleMainView* main = OpenMain();
  ASSERT_NE(main, nullptr);
  const std::int64_t firstSig = M().UserData().lastNetInfo->sig;
  const std::string firstName = main->battleItemList[0]->txtName->text();
  // The count is lowered and saved first; otherwise the 5 expected after midnight could simply be
  // the old value.
  M().UserData().leftBattleCnt = 1;
  M().UserData().SaveData();
  const std::int64_t now = engine::Clock::LocalNow().ms;
  // The remainder is the time since local midnight. At 10:00 it is 36000000, so the clock moves
  // 50400000 ms plus one second, to 00:00:01 of the next day.
  engine::Clock::AdvanceMilliseconds(86400000 - now % 86400000 + 1000);
  // Nothing is clicked: one frame of the open screen has to notice the new day and send the
  // request.
  Await(OPERATION::BATTLE_INFOS, [&] { Frames(1); });
  ASSERT_TRUE(M().UserData().lastNetInfo) << "the new day's group is stored";
  // A new signature proves that the group was replaced and not just shown again.
  EXPECT_NE(M().UserData().lastNetInfo->sig, firstSig);
  EXPECT_EQ(M().UserData().leftBattleCnt, 5);
  EXPECT_EQ(main->battleCnt->text(), "今日剩余抢夺次数:5");
  EXPECT_EQ(main->battleItemList[0]->txtName->text(), M().UserData().lastNetInfo->list[0].name);
  (void)firstName;
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

TEST_F(BattleScreensTest, TheEntryButtonShowsWithRedPacketsAfterTheTutorialAndOpensTheFightPage) {
  engine::Node* node = engine::Templates::Instantiate("View/Battle/RedBattleButton.prefab", ui.canvasRoot);
  ASSERT_NE(node, nullptr);
  auto* button = node->GetComponent<RedBattleButton>();
  ASSERT_NE(button, nullptr);
  GameData::Instance().SetHasFinishTutorial(false);
  Frames(1);
  // The button hides by scaling to 0, so the scale is checked and not the active flag.
  EXPECT_EQ(node->rect().localScale().x, 0) << "hidden before the tutorial is done";
  GameData::Instance().SetHasFinishTutorial(true);
  Frames(1);
  EXPECT_EQ(node->rect().localScale().x, 1);
  TavikSDK::inst().Init(false);
  Frames(1);
  EXPECT_EQ(node->rect().localScale().x, 0) << "hidden while red packets are off";
  // Red packets are switched on again, so that the missing login alone has to stop the click
  // below.
  TavikSDK::inst().Init(true);

  TavikSDK::inst().isLogin = false;
  button->btn->onClick();
  EXPECT_FALSE(ContextManager::Instance().IsTargetContext<BattleMainContext>()) << "nothing before the login";
  TavikSDK::inst().isLogin = true;
  Await(OPERATION::BATTLE_INFOS, [&] { button->btn->onClick(); });
  // The cast gives null if another kind of context is on top, which the next line catches.
  auto* main = dynamic_cast<BattleMainContext*>(ContextManager::Instance().PeekOrNull().get());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->page, 0);
}

}  // namespace
}  // namespace battletest
