#pragma once
// DailyView: the daily challenge calendar. A month in seven columns from Sunday, led by the
// last days of the previous month; each day a DailyChallengeItem cell. Today (or, when today
// is done, the latest earlier day not yet done) is selected; the start button plays the next
// stage of the selected day. The arrows move by one month between the month of first use and
// the current month; the count of completed days of the shown month is "{done}/{days}".
// The first visit opens the two-page guide once.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "ui/AnimateView.h"

class DailyChallengeItem;
class RedPackageButton;

class DailyView : public AnimateView {
public:
  static constexpr const char* ITEM_TEMPLATE = "View/Daily/DailyChallengeItem.prefab";
  static constexpr std::int32_t kColumns = 7;

  engine::Ref<engine::Node> itemParent;
  std::string itemTemplate = ITEM_TEMPLATE;
  engine::Ref<RedPackageButton> redPackageBtn;
  engine::Ref<engine::Button> backBtn;
  engine::Ref<engine::Button> leftBtn;
  engine::Ref<engine::Button> rightBtn;
  engine::Ref<engine::Button> startGameBtn;
  engine::Ref<engine::Text> monthCompleteTxt;
  engine::Ref<engine::Text> monthTxt;
  engine::Ref<engine::Text> yearTxt;
  std::deque<engine::Ref<DailyChallengeItem>> cache;
  std::vector<engine::Ref<DailyChallengeItem>> itemList;
  engine::Ref<DailyChallengeItem> curSelectItem;
  std::int32_t curYear = 0;
  std::int32_t curMonth = 0;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>& context) override;

  // Builds the grid of that month: leading cells of the previous month, then its days, and
  // the default selection (none for a month after the current one).
  void doShowUI(std::int32_t year, std::int32_t month, bool isCurMonth);
  void SetBeginTime(std::int32_t month);
  // The arrows: left while the shown month is after the month of first use, right while it
  // is before the current month.
  void CheckStatus();
  void SetSelect(DailyChallengeItem* item);
  void Clean();
  // A cell for reuse, else a new one under itemParent; none when the template is missing.
  DailyChallengeItem* Get();

  void OnBackClick();
  void OnLeftClick();
  void OnRightClick();
  void StartGame();

  static std::string getMonthName(std::int32_t month);
  static std::int32_t getThisMonthDays(std::int32_t year, std::int32_t month);
  // Sunday = 0 ... Saturday = 6.
  static std::int32_t getMonthFirstDay(std::int32_t year, std::int32_t month);
  static engine::DateTime Now();
  bool IsCurrMonthBool() const;

  std::string TypeName() const override { return "DailyView"; }

private:
  void ShowMonth(std::int32_t step);
};

void RegisterDailyView();
