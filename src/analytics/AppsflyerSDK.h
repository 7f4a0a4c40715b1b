#pragma once
// AppsFlyer install tracking: present, sends nothing in this build.

#include <string>

#include "analytics/AnalyticsParams.h"

class AppsflyerSDK {
public:
  void Init() {}
  void SendAnalyticsEvent(const std::string& eventName, const AnalyticsParams* dicParam);
};
