#pragma once
// DailyCompleteContext: the result screen after a daily stage, with the stage's title.
//
// The daily screens are not built yet and DailyCompleteView has no
// template, so a pushed DailyCompleteContext is refused by the view stack (taken off again
// at once, the view below resumed). Nothing claims the result screen is shown.

#include <string>

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class DailyCompleteContext : public BaseContext {
public:
  explicit DailyCompleteContext(std::string title = {});

  std::string title;
};
