/*
 * Logs event names for ".cn" packages only. Init must run first: until it sets isCn, events are
 * dropped, including its own START_APP.
 */
#include "analytics/GDTActionSDK.h"

#include "platform/core/Log.h"
#include "platform/device/Device.h"

void GDTActionSDK::Init() {
  std::string id = engine::Device::PackageId();
  isCn = id.ends_with(".cn");
  if (isCn) SendAnalyticsEvent("START_APP", nullptr);
}

void GDTActionSDK::SendAnalyticsEvent(const std::string& eventName, const AnalyticsParams* dicParam) {
  (void)dicParam;
  if (isCn) engine::Log::Info("GDTActionSDK SendAnalyticsEvent:" + eventName);
}
