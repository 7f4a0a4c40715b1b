#include "play/PauseView.h"

#include "launch/scenes/SceneMgr.h"
#include "play/GameMgr.h"
#include "play/GameScreensBinding.h"
#include "ui/ContextManager.h"
#include "ui/Message.h"
#include "ui/MsgType.h"

void PauseView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  SetActive(true);
  BindButtons(true);
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_PAUSE);
  AnimateView::OnEnter(context);
}

void PauseView::OnExit(const std::shared_ptr<BaseContext>& context) {
  BindButtons(false);
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_RESUME);
  AnimateView::OnExit(context);
}

void PauseView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) { SetActive(false); }

void PauseView::OnCenterClick() { UIPopSelf(); }

void PauseView::OnOkClick() {
  UIPopSelf();
  GameMgr::Instance().BackHome(source);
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
