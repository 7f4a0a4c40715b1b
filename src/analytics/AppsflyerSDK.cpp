/*
 * Logs the event name and ignores the parameters, which may therefore be null.
 */
#include "analytics/AppsflyerSDK.h"

#include "platform/core/Log.h"

void AppsflyerSDK::SendAnalyticsEvent(const std::string& eventName, const AnalyticsParams* dicParam) {
  (void)dicParam;
  engine::Log::Info("AppsflyerSDK SendAnalyticsEvent: " + eventName);
}
