#pragma once
// DefaultWrapper: the ad operations without any plugin, for desktop runs offline (the
// setting "adPlugin": "default"). A rewarded video "loads" at once and, shown, is watched to
// its end at once; the native card answers loaded; nothing else ever loads and the other
// operations do nothing. Its callbacks go straight to MopubWrapper on the calling thread.

#include "ads/IMopubWrapper.h"

class DefaultWrapper : public IMopubWrapper {
public:
  bool isRewardLoaded = false;

  void Init(const std::string&) override {}
  void LoadInterstitial(const std::string&) override {}
  void ShowInterstitial(const std::string&) override {}
  bool IsInterstitialLoaded(const std::string&) override { return false; }
  void LoadRewardVideo(const std::string& key) override;
  void ShowRewardVideo(const std::string& key) override;
  bool IsRewardVideoLoaded(const std::string&) override { return isRewardLoaded; }
  void LoadNativeBanner(const std::string&) override {}
  void ShowNativeBanner(const std::string&, AdRect) override {}
  bool IsNativeBannerLoaded(const std::string&) override { return false; }
  void HideNativeBanner(const std::string&) override {}
  void LoadBanner(const std::string&) override {}
  void ShowBanner(const std::string&, AdRect) override {}
  bool IsBannerLoaded(const std::string&) override { return false; }
  void HideBanner(const std::string&) override {}
  void LoadNativeFull(const std::string&) override {}
  void ShowNativeFull(const std::string&) override {}
  bool IsNativeFullLoaded(const std::string&) override { return false; }
  void HideNativeFull(const std::string&) override {}
  void SetMaxNativeFullClick(int) override {}
  void LoadNativeCard(const std::string&) override {}
  void ShowNativeCard(const std::string&, AdRect) override {}
  bool IsNativeCardLoaded(const std::string&) override { return true; }
  void HideNativeCard(const std::string&) override {}
};
