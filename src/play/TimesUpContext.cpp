/*
 * Pushes a fresh context for each warning and pops by view type, so no handle has to be kept.
 */
#include "play/TimesUpContext.h"

#include <memory>

#include "ui/ContextManager.h"

void TimesUpContext::PushTip() {
  ContextManager::Instance().Push(std::make_shared<TimesUpContext>(UIType::TimesUpView));
}

void TimesUpContext::Pop() { ContextManager::Instance().Pop(UIType::TimesUpView, true); }
