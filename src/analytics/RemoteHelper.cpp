#include "analytics/RemoteHelper.h"

#include "platform/core/Log.h"

engine::Sequence RemoteHelper::RequestRemoteConfig(std::function<void()> callback) {
  engine::Log::Warning("RemoteHelper: no content server in this build, remote settings not fetched; defaults kept");
  if (callback) callback();
  co_return;
}
