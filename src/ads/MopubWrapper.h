#pragma once
// MopubWrapper: the receiver of the native ad plugin's callbacks (a scene object named
// "MopubWrapper", kept across scenes) and the router of the ad operations to the wrapper in
// use (AndroidWrapper on the plugin; DefaultWrapper offline, chosen by a setting).
//
// The operations and listener setters below are what the ad manager relies on; the
// callback handlers take the plugin's JSON text and may run on the plugin's thread.

#include <memory>
#include <string>

#include "ads/IMopubWrapper.h"
#include "platform/core/Math.h"

class MopubWrapper {
public:
  static MopubWrapper& inst();

  void Init();
  void LoadInterstitial(const std::string& key);
  void ShowInterstitial(const std::string& key);
  bool IsInterstitialLoaded(const std::string& key);
  void LoadReward(const std::string& key);
  void ShowReward(const std::string& key);
  bool IsRewardLoaded(const std::string& key);
  void LoadBanner(const std::string& key);
  void ShowBanner(const std::string& key, AdRect rect);
  void HideBanner(const std::string& key);
  bool IsBannerLoaded(const std::string& key);
  void SetMaxNativeFullClick(int value);
  // Native formats by key: "" full screen, "AD_UNIT_NATIVE_BANNER", "AD_UNIT_NATIVE_CARD".
  void LoadNative(const std::string& key);
  void HideNative(const std::string& key);
  bool IsNativeLoaded(const std::string& key);
  void ShowNative(const std::string& key, engine::Vector2 rootPos, engine::Vector2 rootSize);

  // One slot each; the listeners are not owned and must outlive their registration.
  void SetRewardListener(RewardAdListener* listener);
  void SetInterstitialListener(InterstitialListener* listener);
  void SetBannerListener(BannerListener* listener);
  // Kept only while the slot is empty: the first native listener stays.
  void SetNativeListener(const std::string& key, NativeAdListener* listener);
  NativeAdListener* getNativeListener(const std::string& key) const;

  // The plugin's callbacks, each with one JSON text (unitId, errorMsg, isRewarded).
  void OnInitFinish(const std::string& isSuccess);
  void OnRewardAdLoad(const std::string& json);
  void OnRewardAdFail(const std::string& json);
  void OnRewardAdImpression(const std::string& json);
  void OnRewardAdClick(const std::string& json);
  void OnRewardAdClose(const std::string& json);
  void OnInterstitialLoad(const std::string& json);
  void OnInterstitialFail(const std::string& json);
  void OnInterstitialImpression(const std::string& json);
  void OnInterstitialClick(const std::string& json);
  void OnInterstitialClose(const std::string& json);
  void OnBannerLoad(const std::string& json);
  void OnBannerFail(const std::string& json);
  void OnBannerImpression(const std::string& json);
  void OnBannerClick(const std::string& json);
  void OnBannerClose(const std::string& json);
  void onNativeLoad(const std::string& json);
  void onNativeFail(const std::string& json);
  void onNativeImpression(const std::string& json);
  void onNativeClick(const std::string& json);
  void onNativeClose(const std::string& json);

  std::unique_ptr<IMopubWrapper> wrapper;
  NativeAdListener* nativeAdListener = nullptr;
  RewardAdListener* rewardAdListener = nullptr;
  InterstitialListener* interstitialListener = nullptr;
  BannerListener* bannerListener = nullptr;
};
