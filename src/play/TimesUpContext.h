#pragma once
// The thirty-second warning's context; the warning shows no data.

#include "ui/BaseContext.h"

class TimesUpContext : public BaseContext {
public:
  TimesUpContext() : BaseContext(UIType::TimesUpView) {}
};
