#pragma once
// The thirty-second warning's context; the warning shows no data. PushTip / Pop are the
// countdown's shortcuts for opening and closing the warning.

#include "ui/BaseContext.h"

class TimesUpContext : public BaseContext {
public:
  explicit TimesUpContext(const UIType& viewType = UIType::TimesUpView) : BaseContext(viewType) {}

  // Pushes a TimesUpContext for TimesUpView.
  static void PushTip();
  // Pops TimesUpView with resume.
  static void Pop();
};
