#pragma once
// What the ad layer takes from the analytics and remote-settings subsystem, which itself
// builds on the ads (its level-complete call shows an interstitial): the sink of the ad
// steps' analytics records and the interstitial spacing of the remote settings. The launch
// installs both (GameLaunch); until then records are only logged and the spacing is the
// built-in default. A host reset uninstalls them.

#include <functional>
#include <map>
#include <string>

class AdServices {
public:
  using Params = std::map<std::string, std::string>;
  using EventSink = std::function<void(const std::string& eventName, const Params& params)>;

  // Seconds from an interstitial's close to the next one when no source is installed.
  static constexpr int DEFAULT_INT_AD_TIME_DT = 180;

  static void SetEventSink(EventSink sink);
  static void SetIntAdTimeDtSource(std::function<int()> source);

  // Main thread only.
  static void SendEvent(const std::string& eventName, const Params& params);
  static int IntAdTimeDt();
};
