// The daily screens on their real templates: the calendar's month grid, its default
// selection and arrows, the day cells' states, the start of the selected day; the daily
// result's titles, parts and fill and its next-stage button without vitality; the guide's
// two pages, shown once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreenTestFixture.h"
#include "daily/DailyChallengeItem.h"
#include "daily/DailyCompleteContext.h"
#include "daily/DailyCompleteView.h"
#include "daily/DailyContext.h"
#include "daily/DailyGuideContext.h"
#include "daily/DailyGuideView.h"
#include "daily/DailyManager.h"
#include "daily/DailyRegistration.h"
#include "daily/DailyView.h"
#include "launch/scenes/GameUIHooks.h"
#include "locale/LocalizedText.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "util/GameUtil.h"

namespace {

using screen_test::ScreenTest;

struct Date {
  std::int32_t y, m, d;
  bool operator==(const Date&) const = default;
};

// Found by googletest through the namespace, so a failed date comparison prints as 2026-3-7.
std::ostream& operator<<(std::ostream& out, const Date& d) { return out << d.y << "-" << d.m << "-" << d.d; }

// Opens the daily screens with today fixed at 7 March 2026, which is also the month of first use.
// Progress is written straight into the day records through SetProgress, and this has to happen
// before OpenCalendar for the cells to be built with it.
class DailyScreensTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    RegisterLocaleComponents();
    GameUIHooks::InstallProgressReports();  // the player data's tips reach the tips manager
    RegisterDaily();
    // The answer comes inside the call, so no test here has to wait for picture checks before it
    // starts a stage.
    DailyManager::SetPictureCheck([](const std::string&, std::function<void(bool)> answer) { answer(true); });
    SetToday("2026-03-07");
    Info().firstYear = 2026;
    Info().firstMonth = 3;
    // Marks the guide as already shown; otherwise it would open over the calendar in every test.
    // The guide's own test clears this again.
    Info().isGuide = true;
  }

  static void SetToday(const std::string& date) {
    // Ten in the morning at +08:00 is 02:00 UTC, so the date is the same in both zones.
    auto ms = engine::Clock::ParseIso8601(date + "T10:00:00+08:00");
    ASSERT_TRUE(ms) << date;
    engine::Clock::SetUtcMilliseconds(*ms);
  }
  static DailyManager& Daily() { return DailyManager::Instance(); }
  static DailyInfo& Info() { return Daily().Info(); }
  // The last argument creates a missing record, so the returned pointer can be used at once.
  static void SetProgress(Date d, std::int32_t p) { Daily().Get(d.y, d.m, d.d, true)->progress() = p; }

  DailyView* OpenCalendar() {
    Stack().Push(std::make_shared<DailyContext>());
    Run(1.0);
    return View<DailyView>(UIType::DailyView);
  }

  // The pointers are borrowed from the view. Turning the page reuses cells for other dates, so
  // take a new list after each change of month.
  static std::vector<DailyChallengeItem*> Cells(DailyView& view) {
    std::vector<DailyChallengeItem*> out;
    for (const auto& cell : view.itemList) out.push_back(cell.get());
    return out;
  }
  static Date DateOf(const DailyChallengeItem* item) { return {item->year, item->month, item->day}; }
  static std::string Text(const engine::Ref<engine::Text>& text) { return text ? text->text() : "(none)"; }
  // A node under a hidden parent counts as hidden even when it is active itself, and so does a
  // null node.
  static bool Shown(const engine::Node* node) { return node && node->activeInHierarchy(); }
  template <class T>
  static bool Shown(const engine::Ref<T>& ref) {
    return ref && Shown(ref->node());
  }
  static bool Shown(const engine::Ref<engine::Node>& ref) { return Shown(ref.get()); }
};

// The number of leading cells is the weekday of the 1st, counted from Sunday as 0. 1 January 2026
// is a Thursday, which gives 4 cells, 28 to 31 December.
struct MonthCase {
  const char* today;
  Date firstLeading;  // the first cell's date
  int leading;        // cells of the previous month
  int days;
  const char* monthName;
};

class DailyMonthTest : public DailyScreensTest, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(DailyMonthTest, TheGridStartsOnSundayWithTheLastDaysOfThePreviousMonth) {
  const MonthCase& c = GetParam();
  SetToday(c.today);
  // Earlier than every month in the cases, so the month of first use cuts none of them off.
  Info().firstYear = 2025;
  Info().firstMonth = 1;
  DailyView* view = OpenCalendar();
  ASSERT_NE(view, nullptr);
  const auto cells = Cells(*view);
  ASSERT_EQ(cells.size(), static_cast<std::size_t>(c.leading + c.days));
  // Without leading cells firstLeading is left empty, and the grid has to open with the 1st of the
  // shown month.
  const Date first = c.leading ? c.firstLeading : Date{view->curYear, view->curMonth, 1};
  EXPECT_EQ(DateOf(cells[0]), first);
  for (int i = 0; i < c.leading; ++i) {
    // The leading days count up to the end of the previous month: for January, 28 + 3 = 31 in the
    // last of the four cells.
    EXPECT_EQ(cells[i]->day, c.firstLeading.d + i);
    EXPECT_TRUE(cells[i]->isClick) << "an earlier month's day stays playable";
    EXPECT_TRUE(cells[i]->btn->interactable());
  }
  for (int d = 1; d <= c.days; ++d) EXPECT_EQ(cells[c.leading + d - 1]->day, d);
  // The cells are the parent's children in grid order, named by date and offset.
  EXPECT_EQ(cells[0]->node()->GetSiblingIndex(), 0);
  EXPECT_EQ(cells.back()->node()->GetSiblingIndex(), c.leading + c.days - 1);
  // The suffix is the leading count less one: the cell of 1 January 2026 ends in _3, and that of 1
  // March, with no leading cells, in _-1.
  EXPECT_EQ(cells[c.leading]->node()->name(),
            GameUtil::Format("{0}-{1}-1_{2}", view->curYear, view->curMonth, c.leading - 1));
  // The total is the shown month's own days; the leading cells are left out of it.
  EXPECT_EQ(Text(view->monthCompleteTxt), "0/" + std::to_string(c.days));
  EXPECT_EQ(Text(view->monthTxt), c.monthName);
  EXPECT_EQ(Text(view->yearTxt), std::to_string(view->curYear));
}

// Two months that start on a Sunday, one of them with 28 days, and two with leading cells, of
// which January also reaches back into the previous year.
INSTANTIATE_TEST_SUITE_P(Months, DailyMonthTest,
                         ::testing::Values(MonthCase{"2026-03-07", {}, 0, 31, "3月"},
                                           MonthCase{"2026-02-10", {}, 0, 28, "2月"},
                                           MonthCase{"2026-01-15", {2025, 12, 28}, 4, 31, "1月"},
                                           MonthCase{"2025-12-15", {2025, 11, 30}, 1, 31, "12 月"}));

TEST_F(DailyScreensTest, DaysUpToTodayArePlayableLaterOnesNotAndCompleteDaysShowTheirMark) {
  SetProgress({2026, 3, 2}, 3);
  SetProgress({2026, 3, 4}, 1);
  DailyView* view = OpenCalendar();
  ASSERT_NE(view, nullptr);
  const auto cells = Cells(*view);
  ASSERT_EQ(cells.size(), 31u);
  // March 2026 starts on a Sunday, so there are no leading cells and the index is the day less
  // one: cell 1 is 2 March.
  DailyChallengeItem& done = *cells[1];
  EXPECT_TRUE(Shown(done.completeGo));
  EXPECT_FALSE(Shown(done.txtDay));
  EXPECT_FALSE(done.isClick);
  EXPECT_FALSE(done.btn->interactable());
  DailyChallengeItem& started = *cells[3];
  EXPECT_FALSE(Shown(started.completeGo));
  // One finished stage fills one stage's share of the ring.
  EXPECT_FLOAT_EQ(started.progressImg->fillAmount(), DailyManager::kStageScale);
  EXPECT_EQ(started.txtDay->color(), started.beforeColor);
  DailyChallengeItem& later = *cells[7];  // 8 March
  EXPECT_FALSE(later.isClick);
  EXPECT_FALSE(later.btn->interactable());
  EXPECT_EQ(later.txtDay->color(), later.futureColor);
  // Were both colours equal, the check above would pass without telling a later day from a
  // playable one.
  EXPECT_NE(later.beforeColor, later.futureColor);
  // Only 2 March counts; 4 March has one stage of three.
  EXPECT_EQ(Text(view->monthCompleteTxt), "1/31");

  // A click selects a playable day: the mark moves, the number turns white and back.
  DailyChallengeItem& today = *cells[6];
  // Today is selected on opening, so the click below has a previous selection to undo.
  ASSERT_EQ(view->curSelectItem.get(), &today);
  started.OnClick();
  EXPECT_EQ(view->curSelectItem.get(), &started);
  EXPECT_TRUE(Shown(started.curImg));
  EXPECT_EQ(started.txtDay->color(), engine::Color::White());
  EXPECT_FALSE(Shown(today.curImg));
  EXPECT_EQ(today.txtDay->color(), today.beforeColor);
}

struct SelectCase {
  const char* name;
  std::vector<std::int32_t> completeDays;  // of March 2026, today being the 7th
  int selectedDay;                         // 0: none
};

class DailySelectTest : public DailyScreensTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(DailySelectTest, TodayOrTheLatestEarlierDayNotDoneIsSelected) {
  const SelectCase& c = GetParam();
  for (std::int32_t d : c.completeDays) SetProgress({2026, 3, d}, 3);
  // Raises day 1 to at least two stages without lowering it: it stays 3 where the case completed
  // it, and goes from 0 to 2 elsewhere. Two stages must still count as not done.
  SetProgress({2026, 3, 1}, std::max(Daily().GetProgress(2026, 3, 1, false), 2));  // started, not done
  DailyView* view = OpenCalendar();
  ASSERT_NE(view, nullptr);
  DailyChallengeItem* selected = view->curSelectItem.get();
  if (!c.selectedDay) {
    EXPECT_EQ(selected, nullptr);
    return;
  }
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(DateOf(selected), (Date{2026, 3, c.selectedDay}));
  EXPECT_TRUE(Shown(selected->curImg));
}

// The search goes back from the 7th to the first day not done: with 6 and 7 done it stops at 5,
// and with 2 to 7 done it reaches the started 1st. With all seven done nothing is selected, rather
// than a later day.
INSTANTIATE_TEST_SUITE_P(Selection, DailySelectTest,
                         ::testing::Values(SelectCase{"TodayOpen", {}, 7}, SelectCase{"TodayDone", {7}, 6},
                                           SelectCase{"TodayAndYesterdayDone", {6, 7}, 5},
                                           SelectCase{"EveryDayDone", {1, 2, 3, 4, 5, 6, 7}, 0},
                                           SelectCase{"AllButTheStartedFirstDone", {2, 3, 4, 5, 6, 7}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// First use in December 2025 and today in March 2026 give a walk of four months that crosses a
// year boundary.
TEST_F(DailyScreensTest, TheArrowsStayBetweenTheMonthOfFirstUseAndTheCurrentMonth) {
  Info().firstYear = 2025;
  Info().firstMonth = 12;
  DailyView* view = OpenCalendar();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Shown(view->leftBtn));
  EXPECT_FALSE(Shown(view->rightBtn));
  view->OnLeftClick();
  EXPECT_EQ(Text(view->monthTxt), "2月");
  EXPECT_TRUE(Shown(view->leftBtn));
  EXPECT_TRUE(Shown(view->rightBtn));
  // February of the current year: today's number selects the 7th, a past day.
  ASSERT_NE(view->curSelectItem.get(), nullptr);
  EXPECT_EQ(DateOf(view->curSelectItem.get()), (Date{2026, 2, 7}));
  // Two steps, over January to December 2025, so the year has to change along with the month.
  view->OnLeftClick();
  view->OnLeftClick();
  EXPECT_EQ(view->curYear, 2025);
  EXPECT_EQ(view->curMonth, 12);
  EXPECT_EQ(Text(view->yearTxt), "2025");
  EXPECT_FALSE(Shown(view->leftBtn));
  EXPECT_TRUE(Shown(view->rightBtn));
  // December 2025 starts on a Monday: one cell of 30 November, cells reused from the pool.
  EXPECT_EQ(Cells(*view).size(), 32u);
  // January needed 4 + 31 = 35 cells, the most of the four months. The way back to March passes it
  // again and must manage with the nodes already made.
  const std::size_t made = view->itemParent->childCount();
  view->OnRightClick();
  view->OnRightClick();
  view->OnRightClick();
  EXPECT_EQ(view->curMonth, 3);
  EXPECT_FALSE(Shown(view->rightBtn));
  EXPECT_EQ(view->itemParent->childCount(), made);
}

TEST_F(DailyScreensTest, StartPlaysTheSelectedDayAndDoesNothingWithoutOne) {
  DailyView* view = OpenCalendar();
  ASSERT_NE(view, nullptr);
  Cells(*view)[2]->OnClick();
  // Read before the start, so both checks below compare with the same amount.
  const std::int32_t vit = GameData::Instance().Vit();
  view->StartGame();
  EXPECT_EQ(Daily().GetCurTime(), "2026-3-3");
  EXPECT_EQ(GameData::Instance().Vit(), vit - 1);
  // Looked up without creating, so the record must have been made by the start itself.
  ASSERT_NE(Daily().Get(2026, 3, 3, false), nullptr);

  // With every day up to today complete, the reopened calendar has nothing to select.
  for (std::int32_t d = 1; d <= 7; ++d) SetProgress({2026, 3, d}, 3);
  Stack().Pop(UIType::GameView, true);
  Stack().PopAll();
  view = OpenCalendar();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->curSelectItem.get(), nullptr);
  view->StartGame();
  // Still one less than at first: the start without a selection cost nothing.
  EXPECT_EQ(GameData::Instance().Vit(), vit - 1);
}

// The fill starts from the share of the stages before the one just won, (progress - 1) *
// kStageScale, and runs up to progress * kStageScale.
struct ResultCase {
  std::int32_t progress;  // after the stage just won
  float fillFrom;
};

class DailyResultTest : public DailyScreensTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(DailyResultTest, TheTitleOfTheStagesDoneTheRightPartAndTheFillFromTheStageBefore) {
  const ResultCase& c = GetParam();
  // Sets the current day directly, in place of playing a stage, because the result screen takes
  // its progress from that day.
  Daily().curYear = 2026;
  Daily().curMonth = 3;
  Daily().curDay = 7;
  SetProgress({2026, 3, 7}, c.progress);
  Stack().Push(std::make_shared<DailyCompleteContext>("第1阶段"));
  // A single frame, so that the fill is still read at its starting value; the longer run below
  // lets it reach the end.
  Frames(1);
  auto* view = View<DailyCompleteView>(UIType::DailyCompleteView);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->titles.size(), 3u);
  // The titles are indexed from 0, so after two stages only titles[1] shows.
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(Shown(view->titles[i]), i == c.progress - 1) << i;
  // One part is for the complete day, the other for a day with stages left; they never show
  // together.
  EXPECT_EQ(Shown(view->one), c.progress == 3);
  EXPECT_EQ(Shown(view->two), c.progress < 3);
  EXPECT_NEAR(view->fillImg->fillAmount(), c.fillFrom, 1e-5);
  Run(1.2);
  EXPECT_NEAR(view->fillImg->fillAmount(), c.progress * DailyManager::kStageScale, 1e-5);
  // The finished stage is in the save file.
  const nlohmann::json saved =
      nlohmann::json::parse(PrefsManager::inst().GetString(GameData::UserKey(GameData::GAME_PREFS), "{}"));
  // This test makes a single day record, so the first entry is the one for 7 March.
  EXPECT_EQ(saved["daily"]["d"].at(0)["p"], c.progress);
}

INSTANTIATE_TEST_SUITE_P(Stages, DailyResultTest,
                         ::testing::Values(ResultCase{1, 0.0f}, ResultCase{2, DailyManager::kStageScale},
                                           ResultCase{3, 2 * DailyManager::kStageScale}),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.progress); });

TEST_F(DailyScreensTest, TheNextStageWithoutVitalityShowsTheTipAndKeepsTheResult) {
  Daily().curYear = 2026;
  Daily().curMonth = 3;
  Daily().curDay = 7;
  SetProgress({2026, 3, 7}, 1);
  Stack().Push(std::make_shared<DailyCompleteContext>("第1阶段"));
  Run(1.0);
  auto* view = View<DailyCompleteView>(UIType::DailyCompleteView);
  ASSERT_NE(view, nullptr);
  // Emptied only after the screen is open, so the click is what meets the missing vitality.
  GameData::Instance().SetVit(0);
  engine::LogCapture log;
  view->btnNextGame->onClick.Invoke();
  Run(0.5);
  EXPECT_TRUE(log.Contains("Tip:体力不足!"));
  EXPECT_EQ(CountOnStack(UIType::DailyCompleteView), 1);
  EXPECT_TRUE(Shown(view->node()));
  EXPECT_EQ(Daily().GetProgress(2026, 3, 7, false), 1);

  // With vitality the screen closes and the next stage starts (one vitality spent).
  GameData::Instance().SetVit(2);
  view->btnNextGame->onClick.Invoke();
  // Checked with no frame in between: the click itself has to take the screen off the stack.
  EXPECT_EQ(CountOnStack(UIType::DailyCompleteView), 0);
  EXPECT_EQ(GameData::Instance().Vit(), 1);
  view->btnNextGame->onClick.Invoke();  // unbound once the screen has closed
  EXPECT_EQ(GameData::Instance().Vit(), 1);
}

TEST_F(DailyScreensTest, TheGuideShowsOnceWithTwoPages) {
  // Undoes the fixture's setting, so that this opening counts as the first.
  Info().isGuide = false;
  DailyView* view = OpenCalendar();
  ASSERT_NE(view, nullptr);
  // Opening the calendar has already recorded the guide as shown, before any page is turned.
  EXPECT_TRUE(Daily().IsGuide());
  ASSERT_EQ(CountOnStack(UIType::DailyGuideView), 1);
  auto* guide = View<DailyGuideView>(UIType::DailyGuideView);
  ASSERT_NE(guide, nullptr);
  ASSERT_EQ(guide->gos.size(), 2u);
  ASSERT_EQ(guide->toggles.size(), 2u);
  ASSERT_EQ(guide->btns.size(), 2u);
  auto page = [&](int shown) {
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(Shown(guide->gos[i]), i == shown) << i;
      // The toggles run opposite to the pages: while page 0 shows, toggle 0 is off and toggle 1 is
      // on.
      EXPECT_EQ(guide->toggles[i]->isOn(), i != shown) << i;
    }
  };
  page(0);
  guide->btns[0]->onClick.Invoke();
  page(1);
  guide->btns[1]->onClick.Invoke();
  Run(1.0);
  EXPECT_EQ(CountOnStack(UIType::DailyGuideView), 0);
  EXPECT_FALSE(Shown(guide->node()));

  Stack().PopAll();
  Run(1.0);
  OpenCalendar();
  // The calendar is opened afresh here, so it is the recorded flag that keeps the guide away.
  EXPECT_EQ(CountOnStack(UIType::DailyGuideView), 0);
}

}  // namespace
