#pragma once
// DailyCompleteContext: the result screen after a won daily stage (DailyCompleteView), with
// the stage's title. Pushed over the game screen.

#include <string>

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class DailyCompleteContext : public BaseContext {
public:
  explicit DailyCompleteContext(std::string title = {});

  std::string title;
};
