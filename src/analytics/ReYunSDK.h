#pragma once
// ReYun install tracking through our analytics client: a session starts at Init, and the
// record "Level_Finish" (which the game does not send) registers the player.

#include <string>

#include "analytics/AnalyticsParams.h"

class ReYunSDK {
public:
  static constexpr const char* kService = "ReYun";
  static constexpr const char* kChannel = "Release";

  void Init();
  void SendAnalyticsEvent(const std::string& eventName, const AnalyticsParams* dicParam);
};
