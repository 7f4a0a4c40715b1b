#pragma once
// RemoteHelper: fetches the operator's settings file and applies it.
//
// The file is "/assets/Lumoras/android_config_new.json" on the server named by the setting
// "remoteConfigUrl" (its base URL). RequestRemoteConfig fetches it with a 10 s time-out; when
// the request succeeds the file is installed (RemoteConfig::Init, whose defaults stand in for
// a broken file) and the service is started with its isEnableRP; on any failure nothing is
// applied and the service is not started. The callback runs once either way. Without a
// server in the settings nothing is requested and the defaults stay.

#include <functional>
#include <string>

#include "platform/core/Sequence.h"
#include "util/Singleton.h"

class RemoteHelper : public Singleton<RemoteHelper> {
public:
  static constexpr const char* SERVER_SETTING = "remoteConfigUrl";
  static constexpr const char* FILE_PATH = "/assets/Lumoras/android_config_new.json";
  static constexpr double TIMEOUT_SECONDS = 10;

  // Starts the cash service after a successful download (TavikSDK.Init(isEnableRP), then
  // RedPacketManager.Init()); the module above both installs it.
  using ServiceStarter = std::function<void(bool isEnableRP)>;

  static RemoteHelper& inst() { return Instance(); }
  static void SetServiceStarter(ServiceStarter starter);

  // Declared; the address comes from the settings.
  std::string RemoteConfigUrl;

  // The file's address without the cache-defeating query; empty without a server.
  static std::string FileUrl();
  // Ends after calling callback (when given), whatever the outcome.
  engine::Sequence RequestRemoteConfig(std::function<void()> callback);
};
