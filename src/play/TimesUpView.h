#pragma once
// The thirty-second warning: shows with its entry animation, then sounds the alarm and closes
// itself a second later.

#include "ui/AnimateView.h"

class TimesUpView : public AnimateView {
public:
  // How long the warning stays after its entry animation.
  static constexpr double kShowSeconds = 1.0;

  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnEnterAnimateEnd(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>& context) override;

  std::string TypeName() const override { return "TimesUpView"; }

private:
  engine::Timer::Ptr closeTimer;
};
