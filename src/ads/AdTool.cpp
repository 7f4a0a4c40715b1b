#include "ads/AdTool.h"

#include "platform/core/Log.h"

void AdTool::ShowIntAd(const std::string& tipPos, std::function<void()> onCloseCallBack,
                       std::function<void()> onShowCallBack) {
  (void)tipPos;
  (void)onShowCallBack;
  engine::Log::Info("Int Show");
  // No interstitial is ever loaded yet, so the flow continues at once.
  if (onCloseCallBack) onCloseCallBack();
}
