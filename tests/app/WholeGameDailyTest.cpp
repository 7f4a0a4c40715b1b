// The daily challenge through the whole game, as a player meets it on a fresh install: the
// calendar (opened as the home screen's daily button opens it, "call daily open"), its guide
// once, today's three stages each ending on the daily result, the completed day in the
// calendar; a restart that keeps the day's progress and the pool; the next days, with the
// day before still playable.

#include <string>

#include "fixtures/WholeGame.h"
#include "daily/DailyChallengeItem.h"
#include "platform/core/Clock.h"
#include "platform/device/Device.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Text.h"
#include "play/GameView.h"
#include "ui/UIManager.h"
#include "util/Automation.h"

namespace wholegame {
namespace {

class WholeGameDailyTest : public WholeGameTest {
protected:
  void SetUp() override {
    WholeGameTest::SetUp();
    SetClock("2026-03-07T09:00:00+08:00");
  }

  static void SetClock(const char* iso) {
    auto ms = engine::Clock::ParseIso8601(iso);
    ASSERT_TRUE(ms) << iso;
    engine::Clock::SetUtcMilliseconds(*ms);
  }


  void Play(const std::string& script) { ASSERT_EQ(RunScript(script), "") << script; }

  static std::string Top(const nlohmann::json& s) {
    return s["contexts"].empty() ? std::string() : s["contexts"].back().get<std::string>();
  }
  // Steps until `ready`, closing the simulated plugin's full-screen ads on the way (the
  // interstitials of the level ends and of the daily starts), as a player would.
  bool StepPastAds(const std::function<bool(const nlohmann::json&)>& ready, double seconds = 30) {
    return StepUntil(
        [&](const nlohmann::json& s) {
          if (ready(s)) return true;
          automation::RunCommand("adsim", {"close"});
          return false;
        },
        seconds);
  }
  bool ReachTop(const std::string& context, double seconds = 30) {
    return StepPastAds([&](const nlohmann::json& s) { return Top(s) == context; }, seconds);
  }
  void ReachPlay() { ASSERT_TRUE(StepPastAds([](const nlohmann::json& s) { return IsPlaying(s); })) << Dump().dump(2); }

  // The way back from a daily result: the home scene with the calendar open.
  bool ReachCalendarOverHome() {
    return StepPastAds([](const nlohmann::json& st) { return st["scene"] == "Home" && Top(st) == "DailyContext"; });
  }

  // Finds the differences of the level in play until it is won and its result is up.
  void WinLevel(const std::string& result) {
    ReachPlay();
    for (int i = 0; i < 12 && IsPlaying(Dump()); ++i) Play("finddiff\nwait 1.2\n");
    ASSERT_TRUE(ReachTop(result)) << Dump().dump(2);
  }

  static engine::Node* FindNode(const std::string& name) {
    engine::Node* root = UIManager::Instance().GetCanvasRoot();
    return root ? root->Find(name) : nullptr;
  }
  static engine::Node* FindDeep(engine::Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->name() == name) return node;
    for (std::size_t i = 0; i < node->childCount(); ++i)
      if (engine::Node* found = FindDeep(node->GetChild(i), name)) return found;
    return nullptr;
  }
  // The calendar's cell of that date ("Y-M-D_offset").
  static DailyChallengeItem* Cell(const std::string& name) {
    engine::Node* n = FindDeep(UIManager::Instance().GetCanvasRoot(), name);
    return n ? n->GetComponent<DailyChallengeItem>() : nullptr;
  }
  static std::string PlayTitle() {
    engine::Node* view = FindNode("GameView");
    GameView* game = view ? view->GetComponent<GameView>() : nullptr;
    return game && game->txtTitle ? game->txtTitle->text() : "(no play screen)";
  }
  static nlohmann::json Day(const nlohmann::json& s, int y, int m, int d) {
    for (const auto& day : s["sections"]["daily"]["days"])
      if (day["year"] == y && day["month"] == m && day["day"] == d) return day;
    return nullptr;
  }

  // From the launch of a fresh install to the home screen: the tutorial level won.
  void TutorialToHome() {
    WinLevel("LevelCompleteContext");
    Advance(2);
    Play("tapnode BtnClose\n");
    ASSERT_TRUE(ReachTop("HomeContext")) << Dump().dump(2);
    Advance(1);
  }
  // The calendar from home, as the home screen's daily button opens it.
  void OpenCalendar() {
    Play("call daily open\nwait 1\n");
    ASSERT_TRUE(HasContext(Dump(), "DailyContext")) << Dump().dump(2);
  }
};

TEST_F(WholeGameDailyTest, TodaysThreeStagesCompleteTheDayARestartKeepsItAndTheNextDaysGoOn) {
  ASSERT_NO_FATAL_FAILURE(TutorialToHome());
  ASSERT_NO_FATAL_FAILURE(OpenCalendar());
  // The first visit shows the guide over the calendar, two pages, then the calendar.
  nlohmann::json s = Dump();
  EXPECT_EQ(Top(s), "DailyGuideContext");
  EXPECT_EQ(s["sections"]["daily"]["firstYear"], 2026);
  EXPECT_EQ(s["sections"]["daily"]["firstMonth"], 3);
  Play("tapnode BtnNext\nwait 0.5\ntapnode BtnOk\nwait 1\n");
  EXPECT_EQ(Top(Dump()), "DailyContext");
  ASSERT_NE(Cell("2026-3-7_-1"), nullptr);
  EXPECT_FALSE(Cell("2026-3-8_-1")->isClick);

  // Today is selected: its three stages, each won and ended on the daily result.
  Play("tapnode StartGameBtn\n");
  for (int stage = 1; stage <= 3; ++stage) {
    ReachPlay();
    EXPECT_EQ(Dump()["play"]["mode"], 1);
    EXPECT_EQ(PlayTitle(), "第" + std::to_string(stage) + "阶段");
    WinLevel("DailyCompleteContext");
    EXPECT_EQ(Day(Dump(), 2026, 3, 7)["progress"], stage);
    Advance(1.5);
    if (stage < 3) Play("tapnode BtnNextGame\n");
  }
  // The day is done: only the way back to the calendar, where the day shows its mark.
  Play("tapnode BtnDaily2\n");
  ASSERT_TRUE(ReachCalendarOverHome()) << Dump().dump(2);
  Advance(1);
  DailyChallengeItem* today = Cell("2026-3-7_-1");
  ASSERT_NE(today, nullptr);
  EXPECT_TRUE(today->completeGo->activeSelf());
  EXPECT_FALSE(today->isClick);
  s = Dump();
  const nlohmann::json pool = s["sections"]["daily"]["pool"];
  EXPECT_EQ(pool.size(), 19u - 3u);  // world 1's levels 2-20 less the three drawn

  // Ended at once and started again: the day's progress and the pool are kept, no guide.
  Reboot([&] { SetClock("2026-03-07T21:00:00+08:00"); });
  ASSERT_TRUE(ReachTop("HomeContext", 60)) << Dump().dump(2);
  s = Dump();
  EXPECT_EQ(Day(s, 2026, 3, 7)["progress"], 3);
  EXPECT_EQ(s["sections"]["daily"]["pool"], pool);
  OpenCalendar();
  EXPECT_EQ(Top(Dump()), "DailyContext");
  ASSERT_NE(Cell("2026-3-7_-1"), nullptr);
  EXPECT_TRUE(Cell("2026-3-7_-1")->completeGo->activeSelf());

  // The next day: a fresh day, selected; one stage of it.
  Play("tapnode BackBtn\nwait 1\nclock +43200\n");
  ASSERT_TRUE(ReachTop("HomeContext")) << Dump().dump(2);
  OpenCalendar();
  DailyChallengeItem* eighth = Cell("2026-3-8_-1");
  ASSERT_NE(eighth, nullptr);
  EXPECT_TRUE(eighth->isClick);
  EXPECT_TRUE(eighth->curImg->activeSelf());
  EXPECT_FALSE(eighth->completeGo->activeSelf());
  Play("tapnode StartGameBtn\n");
  ReachPlay();
  EXPECT_EQ(PlayTitle(), "第1阶段");
  WinLevel("DailyCompleteContext");
  Advance(1.5);
  Play("tapnode BtnDaily\n");
  ASSERT_TRUE(ReachCalendarOverHome()) << Dump().dump(2);

  // A day later still, yesterday is playable: its second stage.
  Play("tapnode BackBtn\nwait 1\nclock +86400\n");
  ASSERT_TRUE(ReachTop("HomeContext")) << Dump().dump(2);
  OpenCalendar();
  ASSERT_NE(Cell("2026-3-9_-1"), nullptr);
  EXPECT_TRUE(Cell("2026-3-9_-1")->curImg->activeSelf());
  ASSERT_TRUE(Cell("2026-3-8_-1")->isClick);
  Play("tapnode 2026-3-8_-1\ntapnode StartGameBtn\n");
  ReachPlay();
  EXPECT_EQ(PlayTitle(), "第2阶段");
  WinLevel("DailyCompleteContext");
  EXPECT_EQ(Day(Dump(), 2026, 3, 8)["progress"], 2);
  EXPECT_EQ(Day(Dump(), 2026, 3, 9), nullptr);
}

}  // namespace
}  // namespace wholegame
