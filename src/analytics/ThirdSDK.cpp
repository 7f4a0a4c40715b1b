/*
 * Hands each launch step and each record to the service adapters one after another, on the
 * caller's thread. Pause and resume reach only tkData. An exception that leaves one adapter would
 * keep the later ones from being called.
 */
#include "analytics/ThirdSDK.h"

#include "ads/AdTool.h"
#include "analytics/ThirdEvent.h"

void ThirdSDK::Init() {
  ThirdEvent::Instance();  // on the main thread, before any SDK thread reports to it
  appsflyer.Init();
  firebase.Init();
  facebook.Init();
  purchase.Init();
  gdtAction.Init();
  reyun.Init();
  tkData.Init();
}

void ThirdSDK::SendAnalyticsEvent(const std::string& eventName, const AnalyticsParams* dicParam) {
  appsflyer.SendAnalyticsEvent(eventName, dicParam);
  firebase.SendAnalyticsEvent(eventName, dicParam);
  gdtAction.SendAnalyticsEvent(eventName, dicParam);
  reyun.SendAnalyticsEvent(eventName, dicParam);
  tkData.SendAnalyticsEvent(eventName, dicParam);
}

void ThirdSDK::OnPause() { tkData.OnPause(); }

void ThirdSDK::OnResume() { tkData.OnResume(); }

// Neither level nor interstitial affects the outcome: each call asks for the ad at tipPos, and
// both callbacks are moved along with it.
void ThirdSDK::TipLevelCompleteShowAd(int level, int interstitial, const std::string& tipPos,
                                      std::function<void()> onCloseCallBack, std::function<void()> onShowCallBack) {
  (void)level;
  (void)interstitial;
  AdTool::inst().ShowIntAd(tipPos, std::move(onCloseCallBack), std::move(onShowCallBack));
}
