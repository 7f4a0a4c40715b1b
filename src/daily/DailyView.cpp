/*
 * Shows one calendar month as a grid of day cells and starts a stage of the day picked in it.
 * Opening the view and pressing an arrow take the same path: the cells in use go back to the
 * cache, curYear and curMonth are set, the grid is built, then the titles and arrows are refreshed
 * from those two fields. Cells move between cache and itemList, and a new one is made only when
 * the cache has run dry. curSelectItem ties the grid to the start button.
 */
#include "daily/DailyView.h"

#include <array>

#include "cash/RedPackageButton.h"
#include "cash/RedPacketManager.h"
#include "daily/DailyChallengeItem.h"
#include "daily/DailyGuideContext.h"
#include "daily/DailyManager.h"
#include "platform/scene/Template.h"
#include "play/GameMgr.h"
#include "play/GameScreensBinding.h"
#include "ui/ContextManager.h"
#include "ui/UIComponents.h"
#include "util/GameUtil.h"

namespace {

// The month names, as the calendar has always shown them.
constexpr std::array<const char*, 12> kMonthNames = {"1月", "2月", "3月", "4月",  "5月",  "6月",
                                                      "7月", "8月", "9月", "10月", "11月", "12 月"};

// Months counted from year 0, for comparing and stepping.
std::int32_t MonthIndex(std::int32_t year, std::int32_t month) { return year * 12 + (month - 1); }

}  // namespace

void DailyView::OnInit() {
  AnimateView::OnInit();
  BindClick(backBtn, engine::Delegate<void()>(this, &DailyView::OnBackClick), true);
  BindClick(leftBtn, engine::Delegate<void()>(this, &DailyView::OnLeftClick), true);
  BindClick(rightBtn, engine::Delegate<void()>(this, &DailyView::OnRightClick), true);
  BindClick(startGameBtn, engine::Delegate<void()>(this, &DailyView::StartGame), true);
}

void DailyView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  SetActive(true);
  AnimateView::OnEnter(context);
  // doShowUI only appends to itemList, so the cells of an earlier visit have to go back to the
  // cache before the grid is built again.
  Clean();
  const engine::DateTime now = Now();
  curYear = now.Year();
  curMonth = now.Month();
  doShowUI(curYear, curMonth, true);
  SetBeginTime(curMonth);
  CheckStatus();
  DailyManager& daily = DailyManager::Instance();
  if (!daily.IsGuide()) {
    // The flag is set before the guide is pushed, so it no longer depends on how the guide is
    // closed.
    daily.SetIsGuide(true);
    ContextManager::Instance().Push(std::make_shared<DailyGuideContext>());
  }
  if (RedPackageButton* button = redPackageBtn.get()) RedPacketManager::GetSingleton().OnRedPacketResumeUi(button);
}

// The node is hidden only here, so that it stays visible while the exit animation plays.
void DailyView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) { SetActive(false); }

engine::DateTime DailyView::Now() { return engine::Clock::LocalNow(); }

bool DailyView::IsCurrMonthBool() const {
  const engine::DateTime now = Now();
  return curYear == now.Year() && curMonth == now.Month();
}

std::string DailyView::getMonthName(std::int32_t month) {
  // A month outside 1 to 12 would index past the table, so it is shown as a plain number: 13 gives
  // "13".
  if (month < 1 || month > 12) return std::to_string(month);
  return kMonthNames[static_cast<std::size_t>(month - 1)];
}

std::int32_t DailyView::getThisMonthDays(std::int32_t year, std::int32_t month) {
  return engine::DateTime::DaysInMonth(year, month);
}

std::int32_t DailyView::getMonthFirstDay(std::int32_t year, std::int32_t month) {
  return engine::DateTime::FromParts(year, month, 1).DayOfWeek();
}

// Takes cells from the front of the cache and drops references whose cell no longer exists. The
// result can be null, so callers must test it.
DailyChallengeItem* DailyView::Get() {
  while (!cache.empty()) {
    engine::Ref<DailyChallengeItem> cell = cache.front();
    cache.pop_front();
    if (DailyChallengeItem* item = cell.get()) return item;
  }
  engine::Node* copy = Instantiate(itemTemplate, itemParent.get());
  DailyChallengeItem* item = copy ? copy->GetComponent<DailyChallengeItem>() : nullptr;
  // A copy without the component is destroyed at once, or it would stay under itemParent as a
  // child that nothing tracks.
  if (copy && !item) {
    GameUtil::LogError("DailyView: the cell template has no DailyChallengeItem: " + itemTemplate);
    engine::Node::Destroy(copy);
  }
  return item;
}

void DailyView::doShowUI(std::int32_t year, std::int32_t month, bool isCurMonth) {
  DailyManager& daily = DailyManager::Instance();
  const engine::DateTime now = Now();
  const std::int32_t n = getThisMonthDays(year, month);
  const std::int32_t b = getMonthFirstDay(year, month);
  curSelectItem = nullptr;

  // b is the weekday of the 1st and so the number of leading cells; a month that starts on Sunday
  // has none.
  if (b > 0) {
    const std::int32_t prevYear = month == 1 ? year - 1 : year;
    const std::int32_t prevMonth = month == 1 ? 12 : month - 1;
    const std::int32_t prevDays = getThisMonthDays(prevYear, prevMonth);
    for (std::int32_t offset = 0; offset < b; ++offset) {
      DailyChallengeItem* item = Get();
      if (!item) return;
      // With b = 3 and a previous month of 31 days, offsets 0, 1 and 2 give days 29, 30 and 31.
      const std::int32_t day = prevDays - b + 1 + offset;
      ShowNode(item->node(), true);
      // A reused cell keeps its old place among the children, so each cell is moved to the end in
      // turn to make the child order the day order.
      item->node()->SetAsLastSibling();
      item->Init(prevYear, prevMonth, day, offset, now, daily.GetProgressScale(prevYear, prevMonth, day), false, this);
      itemList.emplace_back(item);
    }
  }

  // Only days of a month up to the current one, and not yet done, are selected by default:
  // today, else the latest earlier day.
  const bool canSelect = MonthIndex(year, month) <= MonthIndex(now.Year(), now.Month());
  // This is only a day number, so it applies to earlier months too: on the 15th, the previous
  // month also starts from its day 15. On the 31st, a month of 30 days falls back to its latest
  // day not done.
  const std::int32_t today = now.Day();
  DailyChallengeItem* selected = nullptr;
  for (std::int32_t day = 1; day <= n; ++day) {
    DailyChallengeItem* item = Get();
    if (!item) break;
    const float progress = static_cast<float>(daily.GetProgress(year, month, day, false)) * DailyManager::kStageScale;
    // b - 1 plus the day is the day's place in the grid counted from 0: with b = 3, day 1 lands on
    // 3, right after the leading cells 0 to 2.
    item->Init(year, month, day, b - 1, now, progress, isCurMonth, this);
    item->node()->SetAsLastSibling();
    itemList.emplace_back(item);
    if (canSelect && progress < 1) {
      if (day == today)
        selected = item;
      else if (day < today && (!selected || selected->day != today))
        selected = item;
    }
  }
  // When no day qualifies this passes null, which leaves nothing selected and makes StartGame do
  // nothing.
  SetSelect(selected);
  if (engine::Text* text = monthCompleteTxt.get())
    text->SetText(GameUtil::Format("{0}/{1}", daily.GetMonthCompleteCount(year, month), n));
}

// The year is read from curYear rather than passed in, so curYear must be set before the call.
void DailyView::SetBeginTime(std::int32_t month) {
  if (engine::Text* text = monthTxt.get()) text->SetText(getMonthName(month));
  if (engine::Text* text = yearTxt.get()) text->SetText(std::to_string(curYear));
}

void DailyView::CheckStatus() {
  DailyManager& daily = DailyManager::Instance();
  const engine::DateTime now = Now();
  // One running number lets months be compared across a year's end: December 2023 is 24287 and
  // January 2024 is 24288. At either limit the numbers are equal and that arrow is hidden.
  const std::int32_t shown = MonthIndex(curYear, curMonth);
  if (engine::Button* left = leftBtn.get())
    ShowNode(left->node(), shown > MonthIndex(daily.FirshYear(), daily.FirshMonth()));
  if (engine::Button* right = rightBtn.get()) ShowNode(right->node(), shown < MonthIndex(now.Year(), now.Month()));
}

void DailyView::SetSelect(DailyChallengeItem* item) {
  // The old cell is switched off before the new one is switched on, so picking the same cell again
  // still leaves it selected.
  if (DailyChallengeItem* previous = curSelectItem.get()) previous->SetSelect(false);
  curSelectItem = item;
  if (item) item->SetSelect(true);
}

void DailyView::Clean() {
  for (const auto& cell : itemList) {
    if (DailyChallengeItem* item = cell.get()) {
      item->Clean();
      cache.push_back(cell);
    }
  }
  itemList.clear();
  // The selected cell may now sit in the cache, so it is forgotten here; otherwise the start
  // button could still use its old date.
  curSelectItem = nullptr;
}

void DailyView::ShowMonth(std::int32_t step) {
  Clean();
  // Stepping back from January 2024 gives 24288 - 1 = 24287, which splits into year 2023 and month
  // 11 + 1 = 12.
  const std::int32_t index = MonthIndex(curYear, curMonth) + step;
  curYear = index / 12;
  curMonth = index % 12 + 1;
  doShowUI(curYear, curMonth, IsCurrMonthBool());
  SetBeginTime(curMonth);
  CheckStatus();
}

void DailyView::OnLeftClick() { ShowMonth(-1); }

void DailyView::OnRightClick() { ShowMonth(1); }

void DailyView::StartGame() {
  DailyChallengeItem* item = curSelectItem.get();
  if (!item) return;
  // The date comes from the cell itself, not from the month shown.
  DailyManager::Instance().PlayGame(item->year, item->month, item->day);
}

void DailyView::OnBackClick() {
  UIPopSelf();
  GameMgr::OpenHome();
}

void RegisterDailyView() {
  RegisterViewComponent<DailyView>("DailyView", [](DailyView& view, engine::SettingsReader& read) {
    BindField(read, "itemParent", view.itemParent);
    // Without this setting the path keeps its default, ITEM_TEMPLATE.
    if (auto path = read.String("itemTemplate")) view.itemTemplate = *path;
    BindField(read, "redPackageBtn", "RedPackageButton", view.redPackageBtn);
    BindField(read, "backBtn", "Button", view.backBtn);
    BindField(read, "leftBtn", "Button", view.leftBtn);
    BindField(read, "rightBtn", "Button", view.rightBtn);
    BindField(read, "startGameBtn", "Button", view.startGameBtn);
    BindField(read, "monthCompleteTxt", "Text", view.monthCompleteTxt);
    BindField(read, "monthTxt", "Text", view.monthTxt);
    BindField(read, "yearTxt", "Text", view.yearTxt);
  });
}
