#pragma once
// Firebase analytics: present, does nothing in this build.

#include <string>

#include "analytics/AnalyticsParams.h"

class FirebaseSDK {
public:
  void Init() {}
  void SendAnalyticsEvent(const std::string& eventName, const AnalyticsParams* dicParam) {
    (void)eventName;
    (void)dicParam;
  }
};
