#include "service/TavikSDK.h"

#include <string>

#include "platform/core/Log.h"

void TavikSDK::Init(bool requested) {
  isEnable = false;
  if (isInited) return;
  isInited = true;
  engine::Log::Warning(std::string("TavikSDK: service unavailable in this build, requested enable=") +
                       (requested ? "true" : "false") + ", staying off");
}

void TavikSDK::Login() {
  if (isLogin) return;
  engine::Log::Warning("TavikSDK: service unavailable in this build, no login sent");
}
