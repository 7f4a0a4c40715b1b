#pragma once
// DailyContext: one showing of the daily challenge calendar (DailyView).
//
//   ContextManager::Instance().Push(std::make_shared<DailyContext>());

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class DailyContext : public BaseContext {
public:
  DailyContext();
};
