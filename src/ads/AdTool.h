#pragma once
// AdTool: the one facade through which the game asks for ads: preloading requests, the
// availability queries and the shows at a placement.
//
// The ad network behind it (AdManager) is the unavailable form in this build: no ad is ever
// loaded. So every availability query is false, a rewarded video is never shown (ShowVideo
// answers false, shows the waiting tip and calls none of the caller's callbacks), and an
// interstitial calls onClose at once. The unlock flags are real: isAdUnlock is kept in the
// save file's bool data under "app_is_ad_unlock" (PrefsManager), taken over once from the
// engine's settings store where earlier versions kept it.

#include <functional>
#include <string>

#include "progress/PrefsKey.h"
#include "util/Singleton.h"

class AdTool : public Singleton<AdTool> {
public:
  static constexpr const char* AD_UNLOCK_KEY = PrefsKey::APP_IS_AD_UNLOCK;
  static constexpr const char* VIDEO_LOADING_TIP = "正在加载视频，请稍等。";

  AdTool();
  static AdTool& inst() { return Instance(); }

  void Init();
  // RequestReward, RequestBannerDefault, RequestNative, RequestNativeBanner, RequestIntDefault
  // and RequestAppresume, all with `source`.
  void RequestDefault(const std::string& source);
  void RequestReward(const std::string& source);
  void RequestBannerDefault(const std::string& source);
  void RequestNative(const std::string& source);
  void RequestNativeBanner(const std::string& source);
  void RequestIntDefault(const std::string& source);
  void RequestAppresume(const std::string& source);
  // Switches banners and interstitials on (kept), then preloads with "FirstUnlock".
  void UnlockAd();
  void UnlockRewardAd();

  bool IsBannerAvaiable() const;
  bool IsNormalAvaiable() const;
  bool IsAppresumeAvaiable() const;
  // With isTip, no loaded video shows the tip VIDEO_LOADING_TIP.
  bool IsRewardAvaiable(bool isTip) const;
  bool IsShowing() const { return _isShowing; }

  // Shows an interstitial at the placement tipPos when one is ready; the caller's flow
  // always continues in onCloseCallBack (at once when nothing is shown). onShowCallBack runs
  // when an ad appears.
  void ShowIntAd(const std::string& tipPos, std::function<void()> onCloseCallBack,
                 std::function<void()> onShowCallBack = {});
  void ShowAppresume();
  // False (and none of the callbacks is called) when no video can be shown.
  bool ShowVideo(const std::string& source, std::function<void()> onReward, std::function<void()> onClosedOrFail = {},
                 std::function<void()> onShow = {}, std::function<void()> onFailed = {}, bool isResume = false);

  bool IsAdUnlock() const { return isAdUnlock; }
  void SetIsAdUnlock(bool value);

  bool isAdUnlock = false;
  bool isRewardUnlock = true;

private:
  bool _isShowing = false;
};
