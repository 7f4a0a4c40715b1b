/*
 * Forwards sessions and records to the analytics client under one service name. Ad records first
 * have their name extended by the kind of ad, looked up from the placement id in their parameters.
 * Resuming runs Init again, so it opens a session just as the launch does.
 */
#include "analytics/TKDataSDK.h"

#include "ads/ADDefine.h"
#include "analytics/AnalyticsClient.h"
#include "platform/core/Log.h"

void TKDataSDK::Init() {
  engine::Log::Info("TKData Inited");
  AnalyticsClient::Instance().StartSession(kService, ADDefine::TKDATA_APPID(), kChannel);
}

void TKDataSDK::SendAnalyticsEvent(const std::string& eventName, const AnalyticsParams* dicParam) {
  engine::Log::Info("TKData SendAnalyticsEvent: " + eventName);
  AnalyticsParams params = dicParam ? *dicParam : AnalyticsParams{};
  std::string name = eventName;
  // The match may be anywhere in the name. "AD_Show" with the reward placement becomes
  // "AD_ShowREWARD", without a separator; a record with no "adunit" keeps its name.
  if (name.find("AD_") != std::string::npos) {
    auto unit = params.find("adunit");
    if (unit != params.end()) name += GetAdType(unit->second);
  }
  AnalyticsClient::Instance().TrackEvent(kService, name, name, params);
}

void TKDataSDK::OnPause() { AnalyticsClient::Instance().EndSession(kService); }

void TKDataSDK::OnResume() { Init(); }

std::string TKDataSDK::GetAdType(const std::string& adUnit) {
  // The empty text is the full-screen native key; it never stands for a placement id that
  // the settings leave unset.
  if (adUnit.empty()) return "NONE";
  // The first match wins, so the order decides when two placements share an id.
  if (adUnit == ADDefine::AD_UNIT_INT_NORMAL()) return "INT_NORMAL";
  if (adUnit == ADDefine::AD_UNIT_REWARD()) return "REWARD";
  if (adUnit == ADDefine::AD_UNIT_NATIVE_BANNER) return "NATIVE_BANNER";
  if (adUnit == ADDefine::AD_UNIT_NATIVE_CARD) return "NATIVE_BIGCARD";
  if (adUnit == ADDefine::AD_UNIT_BANNER()) return "BANNER";
  return "NONE";
}
