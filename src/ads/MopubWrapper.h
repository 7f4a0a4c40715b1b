#pragma once
// MopubWrapper: the receiver of the native ad plugin's callbacks (a scene object named
// "MopubWrapper", kept across scenes) and the router of the ad operations to the wrapper in
// use (AndroidWrapper on the plugin; DefaultWrapper offline, chosen by a setting).
//
// The operations and listener setters below are what the ad manager relies on; the
// callback handlers take the plugin's JSON text and may run on the plugin's thread.
//
// Threads: the operations run on the main thread. The handlers may run on any thread; they
// read the listener slots under `listenerMutex` and call the listener while holding it, so
// a listener that clears its slot in its destructor is never called once it is gone. The
// listeners queue their game effects to the main thread (AdManager).

#include <memory>
#include <mutex>
#include <string>

#include "ads/IMopubWrapper.h"
#include "platform/core/Math.h"

class MopubWrapper {
public:
  static MopubWrapper& inst();

  // The name the plugin addresses its callbacks to, and of the scene object kept across
  // scene loads.
  static constexpr const char* RECEIVER_NAME = "MopubWrapper";
  // The setting choosing the wrapper: "default" is DefaultWrapper, anything else (the
  // device build's and the desktop's "simulated") AndroidWrapper on the plugin.
  static constexpr const char* AD_PLUGIN_SETTING = "adPlugin";

  // Makes the wrapper the setting names and starts it with AD_APPKEY + "|" + AD_APPID.
  void Init();
  // Puts `use` in place of the wrapper without starting it (tests, and the offline form).
  void UseWrapper(std::unique_ptr<IMopubWrapper> use);
  // Drops the wrapper and every listener (a host reset does it).
  void Reset();
  // One callback of the plugin by handler name; false for a name no handler has. Any thread.
  bool Receive(const std::string& method, const std::string& json);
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

  // Clears every slot holding `listener` (a listener's destructor calls it).
  void RemoveListener(const void* listener);

  std::unique_ptr<IMopubWrapper> wrapper;
  // Guards the four slots; recursive, since a listener called on the main thread may set a
  // slot again.
  mutable std::recursive_mutex listenerMutex;
  NativeAdListener* nativeAdListener = nullptr;
  RewardAdListener* rewardAdListener = nullptr;
  InterstitialListener* interstitialListener = nullptr;
  BannerListener* bannerListener = nullptr;
};
