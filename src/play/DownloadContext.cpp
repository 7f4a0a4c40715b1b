#include "play/DownloadContext.h"

#include <memory>

#include "platform/core/Log.h"
#include "play/DownloadView.h"
#include "play/GameMgrDownload.h"
#include "ui/ContextManager.h"

void DownloadContext::Push(std::function<void()> onFinish, std::function<void()> onExit) {
  auto context = std::make_shared<DownloadContext>();
  context->onFinish = std::move(onFinish);
  context->onExit = onExit;
  ContextManager::Instance().Push(context);
  // Without its template the dialog is taken off the stack at once: the download does not
  // start, and the caller hears of it as of a failed one.
  if (ContextManager::Instance().GetUIType(context->ViewType()) != context) {
    engine::Log::Warning("DownloadView could not be shown; the download did not start");
    if (onExit) onExit();
  }
}

void DownloadContext::Install() {
  DownloadView::Register();
  GameMgrDownload::SetDownloadScreen([](std::function<void()> onFinish, std::function<void()> onExit) {
    Push(std::move(onFinish), std::move(onExit));
  });
}
