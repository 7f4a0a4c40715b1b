#include "play/LeaveLevelAffirm.h"

#include "platform/core/Timer.h"
#include "play/GameMgr.h"
#include "ui/DialogContext.h"

namespace Games::Lumora {

namespace {

// The wait before the confirmation opens; done once it has opened or its owner has gone.
engine::Timer::Ptr& PendingAsk() {
  static engine::Timer::Ptr pending;
  return pending;
}

}  // namespace

void AskToLeaveLevel(const engine::Owner& owner, const std::string& source) {
  engine::Timer::Ptr& pending = PendingAsk();
  if ((pending && !pending->isDone()) || DialogContext::isOpenExit) return;
  pending = engine::TimerExtensions::AttachTimer(owner, 0, [source] {
    if (DialogContext::isOpenExit) return;
    DialogContext::PushExitAffirm("", LEAVE_LEVEL_CONTENT, [source] { GameMgr::Instance().BackHome(source); });
  });
}

}  // namespace Games::Lumora
