#pragma once
// ThirdSDK: the fan-out of analytics records to one adapter per outside service, the start
// of those services at launch, their sessions across pause and resume, and the ad shown
// when a level is completed. Logins, sharing, invitations, purchases, remote configuration,
// user data and user properties are empty in this build. Main thread only.

#include <exception>
#include <functional>
#include <string>

#include "analytics/AnalyticsParams.h"
#include "analytics/AppsflyerSDK.h"
#include "analytics/Database.h"
#include "analytics/FacebookSDK.h"
#include "analytics/FirebaseMessage.h"
#include "analytics/FirebaseSDK.h"
#include "analytics/GDTActionSDK.h"
#include "analytics/PurchaseManager.h"
#include "analytics/ReYunSDK.h"
#include "analytics/TKDataSDK.h"
#include "analytics/ThirdTypes.h"
#include "util/Singleton.h"

class ThirdSDK : public Singleton<ThirdSDK> {
public:
  static ThirdSDK& inst() { return Instance(); }

  // Once at launch, before the ads start: AppsFlyer, Firebase, Facebook, purchases, GDT,
  // ReYun, TalkingData.
  void Init();
  // AppsFlyer, Firebase, GDT, ReYun, TalkingData. No map: a record without parameters.
  void SendAnalyticsEvent(const std::string& eventName, const AnalyticsParams* dicParam);
  void OnPause();
  void OnResume();
  void RecordException(const std::exception& e) { (void)e; }

  // The interstitial after a completed level; the completion continues in onCloseCallBack.
  void TipLevelCompleteShowAd(int level, int interstitial, const std::string& tipPos,
                              std::function<void()> onCloseCallBack, std::function<void()> onShowCallBack = {});

  // Empty in this build.
  void Login(THIRD_SDK_TYPE provider) { (void)provider; }
  void Logout(THIRD_SDK_TYPE provider) { (void)provider; }
  bool IsLogin(THIRD_SDK_TYPE) const { return false; }
  void Share(const std::string& link) { (void)link; }
  void Invite(const std::string& message) { (void)message; }
  void Purchase(const std::string& productId) { purchase.Purchase(productId); }
  void RestorePurchases() { purchase.RestorePurchases(); }
  void FetchRemoteConfig() {}
  void GetUserData() {}
  void SetUserProperty(const std::string& name, const std::string& value) {
    (void)name;
    (void)value;
  }

  AppsflyerSDK appsflyer;
  FirebaseSDK firebase;
  FacebookSDK facebook;
  FirebaseMessage firebaseMessage;
  Database database;
  PurchaseManager purchase;
  GDTActionSDK gdtAction;
  ReYunSDK reyun;
  TKDataSDK tkData;
};
