#pragma once
// DailyContext: one showing of the daily challenge calendar (DailyView).
//
// The calendar is not built yet and DailyView has no template, so a pushed DailyContext is
// refused by the view stack (taken off again at once, the view below resumed).

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class DailyContext : public BaseContext {
public:
  DailyContext();
};
