#pragma once
// The red packet screens' common view: shown when entered, hidden once its exit animation
// has ended (the view object is kept for the next showing).

#include <memory>
#include <string>

#include "ui/AnimateView.h"

class RedPackageViewBase : public AnimateView {
public:
  void OnEnter(const std::shared_ptr<BaseContext>& context) override {
    SetActive(true);
    AnimateView::OnEnter(context);
  }
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) override { SetActive(false); }

  std::string TypeName() const override { return "RedPackageViewBase"; }
};
