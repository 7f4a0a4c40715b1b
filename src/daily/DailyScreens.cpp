/*
 * Gathers the register calls of the four daily components behind one function for callers.
 */
#include "daily/DailyScreens.h"

#include "daily/DailyChallengeItem.h"
#include "daily/DailyCompleteView.h"
#include "daily/DailyGuideView.h"
#include "daily/DailyView.h"

void RegisterDailyScreens() {
  RegisterDailyView();
  RegisterDailyChallengeItem();
  RegisterDailyCompleteView();
  RegisterDailyGuideView();
}
