#pragma once
// DailyGuideContext: the calendar's two-page explanation (DailyGuideView), shown on the
// first visit of the calendar.

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class DailyGuideContext : public BaseContext {
public:
  DailyGuideContext();
};
