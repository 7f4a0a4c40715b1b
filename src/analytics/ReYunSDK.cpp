/*
 * Opens a session with the analytics client and logs each record by name; a single record name
 * also leads to a registration, and record parameters are dropped.
 */
#include "analytics/ReYunSDK.h"

#include "ads/ADDefine.h"
#include "analytics/AnalyticsClient.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

void ReYunSDK::Init() {
  engine::Log::Info("ReYunSDK Inited");
  AnalyticsClient::Instance().StartSession(kService, ADDefine::REYUN_APPKEY(), kChannel);
}

void ReYunSDK::SendAnalyticsEvent(const std::string& eventName, const AnalyticsParams* dicParam) {
  (void)dicParam;
  engine::Log::Info("ReYunSDK SendAnalyticsEvent: " + eventName);
  if (eventName == "Level_Finish") {
    // The second argument is the UTC time at the moment of the call, in milliseconds, not a stored
    // value.
    AnalyticsClient::Instance().Register(kService, std::to_string(engine::Clock::UtcNowMilliseconds()));
  }
}
