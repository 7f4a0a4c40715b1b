/*
 * Pushes a fresh context each time and pops by view type, so callers keep no handle.
 */
#include "launch/scenes/LoadingGameContext.h"

#include <memory>

#include "ui/ContextManager.h"

void LoadingGameContext::PushTip() {
  ContextManager::Instance().Push(std::make_shared<LoadingGameContext>(UIType::LoadingGameView));
}

void LoadingGameContext::Pop() { ContextManager::Instance().Pop(UIType::LoadingGameView, true); }
