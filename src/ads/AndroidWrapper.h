#pragma once
// AndroidWrapper: the ad operations on the native plugin (platform/native). Each operation
// calls the plugin class of its format; the hides of the three native formats go through
// the plugin's AdManager class. Init, Load, Show, Hide and SetMaxNativeFullClick are queued
// to the main thread and run there (from whichever thread they are asked); the
// Is...Loaded queries ask the plugin at once.

#include <string>

#include "ads/IMopubWrapper.h"
#include "platform/native/MopubPlugin.h"

class AndroidWrapper : public IMopubWrapper {
public:
  AndroidWrapper();
  ~AndroidWrapper() override;

  void Init(const std::string& key) override;
  void LoadInterstitial(const std::string& key) override;
  void ShowInterstitial(const std::string& key) override;
  bool IsInterstitialLoaded(const std::string& key) override;
  void LoadRewardVideo(const std::string& key) override;
  void ShowRewardVideo(const std::string& key) override;
  bool IsRewardVideoLoaded(const std::string& key) override;
  void LoadNativeBanner(const std::string& key) override;
  void ShowNativeBanner(const std::string& key, AdRect rect) override;
  bool IsNativeBannerLoaded(const std::string& key) override;
  void HideNativeBanner(const std::string& key) override;
  void LoadBanner(const std::string& key) override;
  void ShowBanner(const std::string& key, AdRect rect) override;
  bool IsBannerLoaded(const std::string& key) override;
  void HideBanner(const std::string& key) override;
  void LoadNativeFull(const std::string& key) override;
  void ShowNativeFull(const std::string& key) override;
  bool IsNativeFullLoaded(const std::string& key) override;
  void HideNativeFull(const std::string& key) override;
  void SetMaxNativeFullClick(int value) override;
  void LoadNativeCard(const std::string& key) override;
  void ShowNativeCard(const std::string& key, AdRect rect) override;
  bool IsNativeCardLoaded(const std::string& key) override;
  void HideNativeCard(const std::string& key) override;

  // The layout text of a rectangle: {"posX","posY","sizeX","sizeY"} as whole-pixel texts,
  // each rounded to the nearest int with halves to even.
  static std::string ToJson(AdRect rect);

private:
  engine::native::mopub::AdManager m_javaAdManagerObj;
  engine::native::mopub::NativeVideoAd m_javaNativeVideoAdObj;
  engine::native::mopub::NativeBannerAd m_javaNativeBannerAdObj;
  engine::native::mopub::BannerAD m_javaBannerAdObj;
  engine::native::mopub::NativeCardAd m_javaNativeCardAdObj;
  engine::native::mopub::RewardVideoAD m_javaRewardVideoAdObj;
  engine::native::mopub::InterstitialAD m_javaInterstitialAdObj;
};
