/*
 * Runs the pause dialog: entering it broadcasts GAME_PAUSE and leaving it broadcasts GAME_RESUME,
 * so the play is held for as long as the dialog is on the stack. When another view covers it, its
 * buttons are disabled, and they come back through a zero-delay timer. That timer's handle,
 * resumeTimer, is shared by OnPause, OnResume and OnExit.
 */
#include "play/PauseView.h"

#include "launch/scenes/SceneMgr.h"
#include "play/GameMgr.h"
#include "play/GameScreensBinding.h"
#include "play/LeaveLevelAffirm.h"
#include "ui/ContextManager.h"
#include "ui/Message.h"
#include "ui/MsgType.h"

void PauseView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  SetActive(true);
  SetButtonsInteractable(true);
  BindButtons(true);
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_PAUSE);
  AnimateView::OnEnter(context);
}

void PauseView::OnExit(const std::shared_ptr<BaseContext>& context) {
  // A pending callback would otherwise enable the buttons again while the dialog is closing.
  if (resumeTimer) engine::Timer::Cancel(resumeTimer);
  BindButtons(false);
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_RESUME);
  AnimateView::OnExit(context);
}

// Deactivation waits for the exit animation, which would not be seen on an inactive dialog.
void PauseView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) { SetActive(false); }

void PauseView::OnCenterClick() { UIPopSelf(); }

void PauseView::OnOkClick() { Games::Lumora::AskToLeaveLevel(*this, source); }

void PauseView::OnPause(const std::shared_ptr<BaseContext>& context) {
  // Drops a pending re-enable, which would undo the next line while the dialog is covered.
  if (resumeTimer) engine::Timer::Cancel(resumeTimer);
  SetButtonsInteractable(false);
  AnimateView::OnPause(context);
}

void PauseView::OnResume(const std::shared_ptr<BaseContext>& context) {
  AnimateView::OnResume(context);
  // Back once this frame's components have run: the back key that closed the confirmation
  // must not also press the back-key button of this dialog.
  if (resumeTimer) engine::Timer::Cancel(resumeTimer);
  resumeTimer = engine::TimerExtensions::AttachTimer(*this, 0, [this] {
    // Clears the handle so that later checks do not take a fired timer for a pending one.
    resumeTimer.reset();
    SetButtonsInteractable(true);
  });
}

void PauseView::OnHomeClick() {
  ContextManager::Instance().PopAll();
  SceneMgr::DelayLoadToHome(kHomeDelay, true);
}

void PauseView::BindButtons(bool bind) {
  BindClick(btnCenter, engine::Delegate<void()>(this, &PauseView::OnCenterClick), bind);
  BindClick(btnOk, engine::Delegate<void()>(this, &PauseView::OnOkClick), bind);
  BindClick(btnHome, engine::Delegate<void()>(this, &PauseView::OnHomeClick), bind);
}

// The leading :: picks the free function, which this member's name would otherwise hide.
void PauseView::SetButtonsInteractable(bool on) { ::SetButtonsInteractable({&btnCenter, &btnOk, &btnHome}, on); }
