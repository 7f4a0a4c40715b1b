#pragma once
// GDT action tracking (the Chinese builds only, recognised by a package id ending in ".cn"):
// present, sends nothing in this build.

#include <string>

#include "analytics/AnalyticsParams.h"

class GDTActionSDK {
public:
  void Init();
  void SendAnalyticsEvent(const std::string& eventName, const AnalyticsParams* dicParam);
  void ReportFinish() {}

  bool isCn = false;
};
