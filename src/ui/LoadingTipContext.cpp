/*
 * Opens and closes the loading cover through ContextManager; closing goes by view type, so callers
 * need not keep the returned context.
 */
#include "ui/LoadingTipContext.h"

#include "ui/ContextManager.h"

std::shared_ptr<LoadingTipContext> LoadingTipContext::PushTip() {
  auto context = std::make_shared<LoadingTipContext>(UIType::LoadingTipView);
  ContextManager::Instance().Push(context);
  return context;
}

void LoadingTipContext::Pop() { ContextManager::Instance().Pop(UIType::LoadingTipView, true); }
