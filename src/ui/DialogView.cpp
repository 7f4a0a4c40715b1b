/*
 * Fills the dialog from its context and makes sure the chosen callback runs once per closing. A
 * button records the choice in isOk and pops the view; OnExit then either calls back at once or
 * leaves callbackPending_ set for OnExitAnimateEnd. OnEnter settles a callback still pending
 * before it loads the next showing's texts and callbacks.
 */
#include "ui/DialogView.h"

#include "platform/core/Log.h"
#include "ui/DialogChoice.h"

namespace {

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (auto* t = label.get()) t->SetText(text);
}

}  // namespace

void DialogView::OnInit() {
  AnimateView::OnInit();
  if (auto* ok = btnOk.get()) {
    ok->onClick.Add([this] {
      // Set before the pop, because OnExit may read the choice during that very call.
      isOk = true;
      UIPopSelf();
    });
  }
  if (auto* center = btnCenter.get()) {
    center->onClick.Add([this] {
      isOk = false;
      UIPopSelf();
    });
  }
}

void DialogView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  // Entering again cuts the exit animation of the previous closing short; its callback is
  // due now, before this showing's callbacks replace it.
  if (callbackPending_) {
    callbackPending_ = false;
    CallBack();
  }
  auto* dialog = dynamic_cast<DialogContext*>(context.get());
  if (dialog) {
    SetLabel(txtTitle, dialog->title);
    if (auto* ribbon = titleRibbon.get()) ribbon->SetActive(!dialog->title.empty());
    SetLabel(txtContent, dialog->content);
    SetLabel(txtOk, dialog->okText);
    SetLabel(txtCenter, dialog->centerText);
    engine::Log::Info(dialog->okText + " " + dialog->centerText);
    onOk = dialog->onOk;
    onCenter = dialog->onCenter;
  } else {
    engine::Log::Error("DialogView entered without a DialogContext");
    onOk = nullptr;
    onCenter = nullptr;
  }
  isOk = false;
  // Undoes the disabling in OnExit, which keeps a second click from popping again while the dialog
  // animates out.
  SetButtonsInteractable(true);
  SetActive(true);
  AnimateView::OnEnter(context);
}

void DialogView::OnExit(const std::shared_ptr<BaseContext>& context) {
  SetButtonsInteractable(false);
  auto* dialog = dynamic_cast<DialogContext*>(context.get());
  const bool afterAnimation = dialog ? dialog->isExitAnimCall : true;
  // Set before the base exit, so that an animation end reached from inside it would find the flag.
  callbackPending_ = afterAnimation;
  AnimateView::OnExit(context);
  if (!afterAnimation) CallBack();
}

void DialogView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) {
  // Hidden before the callback: if that re-opens this dialog, hiding afterwards would take the new
  // showing off the screen.
  SetActive(false);
  if (callbackPending_) {
    callbackPending_ = false;
    CallBack();
  }
}

void DialogView::SetButtonsInteractable(bool interactable) {
  if (auto* ok = btnOk.get()) ok->SetInteractable(interactable);
  if (auto* center = btnCenter.get()) center->SetInteractable(interactable);
}

void DialogView::CallBack() { CallChoiceOnce(isOk, onOk, onCenter); }
