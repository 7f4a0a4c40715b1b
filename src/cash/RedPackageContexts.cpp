/*
 * Builds the context of each red packet screen, pushes it on the shared ContextManager and returns
 * it to the caller. The five numbered screens go through PushPausing, which adds the pause; the
 * flying packet and the history list push directly and leave the play as it is.
 */
#include "cash/RedPackageContexts.h"

#include "ui/ContextManager.h"
#include "ui/Message.h"
#include "ui/MsgType.h"

namespace {

template <class C>
std::shared_ptr<C> PushPausing(std::shared_ptr<C> context) {
  ContextManager::Instance().Push(context);
  // Goes straight to the message bus without the isStageStarted check of
  // RedPacketManager::PauseGame, so it is sent even when no stage is running.
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_PAUSE);
  return context;
}

}  // namespace

std::shared_ptr<RedPackageContext1> RedPackageContext1::Push(std::string source) {
  return PushPausing(std::make_shared<RedPackageContext1>(std::move(source)));
}

std::shared_ptr<RedPackageContext2> RedPackageContext2::Push() {
  return PushPausing(std::make_shared<RedPackageContext2>());
}

std::shared_ptr<RedPackageContext3> RedPackageContext3::Push() {
  return PushPausing(std::make_shared<RedPackageContext3>());
}

std::shared_ptr<RedPackageContext4> RedPackageContext4::Push() {
  return PushPausing(std::make_shared<RedPackageContext4>());
}

std::shared_ptr<RedPackageContext5> RedPackageContext5::Push() {
  return PushPausing(std::make_shared<RedPackageContext5>());
}

std::shared_ptr<RedPackageFlyContext> RedPackageFlyContext::Push() {
  auto context = std::make_shared<RedPackageFlyContext>();
  ContextManager::Instance().Push(context);
  return context;
}

std::shared_ptr<RedPackageHistoryContext> RedPackageHistoryContext::Push(std::vector<RedrawHistoryData> datas) {
  auto context = std::make_shared<RedPackageHistoryContext>(std::move(datas));
  ContextManager::Instance().Push(context);
  return context;
}
