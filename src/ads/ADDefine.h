#pragma once
// Ad and analytics application keys and the ad placement ids. Keys and placement ids belong
// to the deployment and are read from the settings file on every call; the fixed names of
// the native placements and the keys this build leaves empty are constants.

#include <string>

class ADDefine {
public:
  // Ad application key (32 lower-case hex digits) and id (14 characters).
  static std::string AD_APPKEY();
  static std::string AD_APPID();

  // Placement ids, 14 characters each. The normal and the resume interstitial share one id.
  static std::string AD_UNIT_INT_NORMAL();
  static std::string AD_UNIT_INT_RESUME();
  static std::string AD_UNIT_REWARD();
  static std::string AD_UNIT_BANNER();
  static std::string AD_UNIT_SPLASH();  // declared, not used

  // Native placements are addressed by these names; the empty text is the full-screen
  // native video ad.
  static constexpr const char* AD_UNIT_NATIVE_CARD = "AD_UNIT_NATIVE_CARD";
  static constexpr const char* AD_UNIT_NATIVE_BANNER = "AD_UNIT_NATIVE_BANNER";
  static constexpr const char* AD_UNIT_NATIVE_FULL = "";
  static constexpr const char* FULL_LAYOUT_TYPE = "type1";

  // Analytics application keys: UMeng (24 hex digits, not used), ReYun (32 lower-case hex
  // digits) and TalkingData (32 upper-case hex digits).
  static std::string UMENG_APPKEY();
  static std::string REYUN_APPKEY();
  static std::string TKDATA_APPID();

  static constexpr const char* FacebookAppID = "";
  static constexpr const char* GADApplicationIdentifier = "";
  static constexpr const char* APPSFLYER_DEV_KEY = "";
  static constexpr const char* APP_STORE_ID = "";

  // Names of the entries in the settings file.
  static constexpr const char* kAdAppKeySetting = "adAppKey";
  static constexpr const char* kAdAppIdSetting = "adAppId";
  static constexpr const char* kAdUnitIntSetting = "adUnitInterstitial";
  static constexpr const char* kAdUnitRewardSetting = "adUnitReward";
  static constexpr const char* kAdUnitBannerSetting = "adUnitBanner";
  static constexpr const char* kAdUnitSplashSetting = "adUnitSplash";
  static constexpr const char* kUmengAppKeySetting = "umengAppKey";
  static constexpr const char* kReyunAppKeySetting = "reyunAppKey";
  static constexpr const char* kTkDataAppIdSetting = "tkDataAppId";
};
