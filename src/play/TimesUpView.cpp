#include "play/TimesUpView.h"

#include "audio/AudioManager.h"

void TimesUpView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  SetActive(true);
  AnimateView::OnEnter(context);
}

void TimesUpView::OnEnterAnimateEnd(const std::shared_ptr<BaseContext>&) {
  AudioManager::PlayOneShot(eAudioId::alarm);
  if (closeTimer) engine::Timer::Cancel(closeTimer);
  closeTimer = engine::TimerExtensions::AttachTimer(*this, kShowSeconds, [this] {
    closeTimer.reset();
    UIPopSelf();
  });
}

void TimesUpView::OnExit(const std::shared_ptr<BaseContext>& context) {
  // Closed early (the play ended, or the stack was cleared): the pending close must not pop
  // a later showing.
  if (closeTimer) engine::Timer::Cancel(closeTimer);
  closeTimer.reset();
  AnimateView::OnExit(context);
}

void TimesUpView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) { SetActive(false); }
