/*
 * Runs the dialog from entry to its one answer. OnExit marks an answer as due, and the end of the
 * exit animation, or a new entry before that, delivers it through CallBack. isConfirm holds the
 * choice in between.
 */
#include "ui/NetworkErrorView.h"

#include "platform/core/Log.h"
#include "ui/DialogChoice.h"

namespace {

NetworkErrorView::SoundHook& UnlockSound() {
  static NetworkErrorView::SoundHook hook;
  return hook;
}

}  // namespace

void NetworkErrorView::SetUnlockSound(SoundHook hook) { UnlockSound() = std::move(hook); }

void NetworkErrorView::OnInit() {
  AnimateView::OnInit();
  if (auto* play = btnPlay.get()) {
    play->onClick.Add([this] {
      // Set before the pop, since the closing it starts reads this flag to choose the callback.
      isConfirm = true;
      UIPopSelf();
    });
  }
}

void NetworkErrorView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  // Entering again cuts the previous exit animation short; that closing calls back now.
  if (callbackPending_) CallBack();
  SetActive(true);
  AnimateView::OnEnter(context);
  if (auto* error = dynamic_cast<NetworkErrorContext*>(context.get())) {
    onConfirm = error->onConfirm;
    onClose = error->onClose;
  } else {
    engine::Log::Error("NetworkErrorView entered without a NetworkErrorContext");
    onConfirm = nullptr;
    onClose = nullptr;
  }
  if (UnlockSound()) UnlockSound()();
  // Each showing starts as a refusal; only the play button turns it into a confirmation.
  isConfirm = false;
}

void NetworkErrorView::OnExit(const std::shared_ptr<BaseContext>& context) {
  // Marked before the base call, so the answer is already due if the animation ends within it.
  callbackPending_ = true;
  AnimateView::OnExit(context);
}

void NetworkErrorView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) {
  SetActive(false);
  if (callbackPending_) CallBack();
}

void NetworkErrorView::CallBack() {
  // Cleared first, so a callback that opens the dialog again does not get the same answer
  // delivered twice.
  callbackPending_ = false;
  CallChoiceOnce(isConfirm, onConfirm, onClose);
}
