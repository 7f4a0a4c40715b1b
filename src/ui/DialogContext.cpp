#include "ui/DialogContext.h"

#include "platform/core/Host.h"
#include "ui/ContextManager.h"

namespace {

// A host reset starts with no exit confirmation open.
struct ResetHook {
  ResetHook() {
    engine::OnHostReset([] { DialogContext::isOpenExit = false; });
  }
} resetHook;

}  // namespace

DialogContext::DialogContext(std::string title, std::string content, Callback onOk, Callback onCenter,
                             const UIType& uiType)
    : BaseContext(uiType),
      title(std::move(title)),
      content(std::move(content)),
      onOk(std::move(onOk)),
      onCenter(std::move(onCenter)) {}

std::shared_ptr<DialogContext> DialogContext::PushDialog(std::string title, std::string content, Callback ok,
                                                         Callback center, const UIType* uiType) {
  auto context = std::make_shared<DialogContext>(std::move(title), std::move(content), std::move(ok),
                                                 std::move(center), uiType ? *uiType : UIType::DialogView);
  context->isExitAnimCall = false;
  ContextManager::Instance().Push(context);
  return context;
}

std::shared_ptr<DialogContext> DialogContext::PushExitAffirm(std::string title, std::string content, Callback ok,
                                                             Callback center, std::string okText,
                                                             std::string centerText) {
  auto clearThen = [](Callback then) {
    return [then = std::move(then)] {
      isOpenExit = false;
      if (then) then();
    };
  };
  auto context = std::make_shared<DialogContext>(std::move(title), std::move(content), clearThen(std::move(ok)),
                                                 clearThen(std::move(center)), UIType::ExitAffirmView);
  context->okText = std::move(okText);
  context->centerText = std::move(centerText);
  context->isExitAnimCall = false;
  const bool wasOpen = isOpenExit;
  isOpenExit = true;
  ContextManager& stack = ContextManager::Instance();
  stack.Push(context);
  // A context the stack did not keep never calls back, so it must not leave the flag set:
  // the flag stays as it was (set only while an earlier confirmation is still showing).
  if (stack.PeekOrNull() != context) isOpenExit = wasOpen;
  return context;
}
