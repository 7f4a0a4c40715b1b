/*
 * Builds the battle contexts and pushes them onto the ContextManager singleton, handing the same
 * shared object back to the caller.
 */
#include "battle/BattleBaseContext.h"
#include "battle/BattleManager.h"
#include "ui/ContextManager.h"

namespace {

template <class C>
std::shared_ptr<C> PushNew(std::shared_ptr<C> context) {
  ContextManager::Instance().Push(context);
  return context;
}

}  // namespace

std::shared_ptr<BattleMainContext> BattleMainContext::Push(int page) {
  return PushNew(std::make_shared<BattleMainContext>(page));
}

std::shared_ptr<BattleGameContext> BattleGameContext::Push(const BattleUserInfo& netInfo) {
  // The -1 marks a start; BattleGameView sends 1 or 0 for the outcome later. The flag is false for
  // a fight, true for a revenge.
  BattleManager::GetSingleton().SendBattleStatus(false, -1);
  auto context = std::make_shared<BattleGameContext>();
  // Filled before the push, because BattleGameView copies it out of the context in OnEnter.
  context->netInfo = netInfo;
  return PushNew(std::move(context));
}

std::shared_ptr<BattleGameContext> BattleGameContext::Push(const HistoryUserInfo& recordInfo) {
  BattleManager::GetSingleton().SendBattleStatus(true, -1);
  auto context = std::make_shared<BattleGameContext>();
  context->recordInfo = recordInfo;
  return PushNew(std::move(context));
}

std::shared_ptr<BattleHistoryContext> BattleHistoryContext::Push() {
  return PushNew(std::make_shared<BattleHistoryContext>());
}
