#pragma once
// RemoteHelper: fetches the operator's settings file and applies it.
//
// Unavailable form: this build has no content server for the settings file. The request
// sequence logs that the file is not fetched, applies nothing (RemoteConfig keeps its
// defaults, the cash service is not started) and calls the callback once, as after a failed
// download, so the launch goes on.

#include <functional>

#include "platform/core/Sequence.h"
#include "util/Singleton.h"

class RemoteHelper : public Singleton<RemoteHelper> {
public:
  static RemoteHelper& inst() { return Instance(); }

  // Ends after calling callback (when given), whatever the outcome.
  engine::Sequence RequestRemoteConfig(std::function<void()> callback);
};
