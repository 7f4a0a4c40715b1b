/*
 * Gives both buttons the same closing action and keeps the view active around the base class's
 * work: activated before the base enter, deactivated after the base exit.
 */
#include "ui/LoadingTipView.h"

void LoadingTipView::OnInit() {
  BaseView::OnInit();
  for (auto* button : {btnOk.get(), btnCenter.get()})
    if (button) button->onClick.Add([this] { UIPopSelf(); });
}

void LoadingTipView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  SetContext(context);
  SetActive(true);
  BaseView::OnEnter(context);
}

void LoadingTipView::OnExit(const std::shared_ptr<BaseContext>& context) {
  BaseView::OnExit(context);
  SetActive(false);
}
