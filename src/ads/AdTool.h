#pragma once
// AdTool: the one facade through which the game asks for ads. It decides whether an ad may
// be requested or shown (the unlock flags, the spacing of interstitials, availability),
// preloads the next ad after each one closes, pauses and resumes the play around rewarded
// videos, and tells the rest of the game whether a full-screen ad is on screen (IsShowing).
// All ad work goes to AdManager.
//
// isAdUnlock (banners and interstitials) is kept in the save file's bool data under
// "app_is_ad_unlock" (PrefsManager), taken over once from the engine's settings store where
// earlier versions kept it; rewarded videos work from the start. Interstitials keep at least
// RemoteConfig.intAdTimeDt seconds of game time from the close of the previous one.
//
// A show that cannot happen still ends the caller's flow: ShowIntAd always ends in onClose;
// ShowVideo answers false (and calls none of the callbacks) so that the caller keeps its
// button.

#include <any>
#include <functional>
#include <string>

#include "progress/PrefsKey.h"
#include "util/Singleton.h"

class UGUINativeAdUI;

class AdTool : public Singleton<AdTool> {
public:
  static constexpr const char* AD_UNLOCK_KEY = PrefsKey::APP_IS_AD_UNLOCK;
  static constexpr const char* VIDEO_LOADING_TIP = "正在加载视频，请稍等。";
  // Seconds after a close before the next ad of the format is asked for.
  static constexpr double RELOAD_DELAY = 0.1;
  static constexpr float NO_INTERSTITIAL_YET = -2147483648.0f;

  AdTool();
  ~AdTool();
  static AdTool& inst() { return Instance(); }

  void Init();
  // RequestReward, RequestBannerDefault, RequestNative, RequestNativeBanner, RequestIntDefault
  // and RequestAppresume, all with `source`.
  void RequestDefault(const std::string& source);
  void RequestReward(const std::string& source);
  void RequestBannerDefault(const std::string& source);
  void RequestNative(const std::string& source);
  void RequestNativeBanner(const std::string& source);
  // The normal interstitial; asked for whether or not ads are unlocked.
  void RequestIntDefault(const std::string& source);
  void RequestAppresume(const std::string& source);
  // The full-screen native ad; when it fails to load, the interstitials are asked for.
  void RequestNativeFull(const std::string& source);
  // Switches banners and interstitials on (kept), then preloads with "FirstUnlock".
  void UnlockAd();
  void UnlockRewardAd();

  bool IsBannerAvaiable() const;
  bool IsNormalAvaiable() const;
  bool IsAppresumeAvaiable() const;
  // With isTip, no loaded video shows the tip VIDEO_LOADING_TIP.
  bool IsRewardAvaiable(bool isTip) const;
  bool IsBannerShow() const { return isBannerShow; }
  bool IsNativeFullAvaiable() const;
  bool IsNativeFullShowing() const;
  bool IsShowing() const { return _isShowing; }
  void SetIsShowing(bool value);
  bool IsNoAd() const { return false; }
  bool IsRemovedAds() const { return false; }

  // Shows an interstitial at the placement tipPos when one is ready and allowed; the
  // caller's flow always continues in onCloseCallBack (at once when nothing is shown).
  // onShowCallBack runs when an ad appears.
  void ShowIntAd(const std::string& tipPos, std::function<void()> onCloseCallBack,
                 std::function<void()> onShowCallBack = {});
  // The interstitial of a return to the app (no spacing check).
  void ShowAppresume();
  // False (and none of the callbacks is called) when no video can be shown. The play is
  // paused while the video shows and, with isResume, resumed when it closes or fails.
  // onReward runs only for a video watched to its end, always before onClosedOrFail;
  // onFailed runs at most once, only for a failure before the close.
  bool ShowVideo(const std::string& source, std::function<void()> onReward, std::function<void()> onClosedOrFail = {},
                 std::function<void()> onShow = {}, std::function<void()> onFailed = {}, bool isResume = false);
  // The banner in the placeholder's area; false unless unlocked, loaded and not yet shown.
  bool ShowBannerDefault(UGUINativeAdUI& view, const std::string& source);
  void HideBannerDefault(const std::string& source);

  // Native placements, switched off in this build: each only logs.
  bool IsNativeAvaiable() const;
  bool ShowNativeDefault(UGUINativeAdUI& view, const std::string& source, std::function<void()> onClose);
  void HideNativeDefault(const std::string& source);
  bool IsNativeBannerAvaiable() const;
  bool IsNativeBannerShowing() const;
  bool ShowNativeBannerDefault(UGUINativeAdUI& view, const std::string& source);
  void HideNativeBannerDefault(const std::string& source);

  void ShowTip(const std::string& hint);
  void SendEventAD(const std::string& type, const std::string& adUnit, const std::string& platform,
                   const std::string& source);
  void OnAdsWatchChange(bool value);

  bool IsAdUnlock() const { return isAdUnlock; }
  void SetIsAdUnlock(bool value);
  bool IsRewardUnlock() const { return isRewardUnlock; }
  void SetIsRewardUnlock(bool value) { isRewardUnlock = value; }

  bool isAdUnlock = false;
  bool isRewardUnlock = true;
  bool isBannerShow = false;
  // Game-clock seconds (scaled) of the last interstitial's close.
  float lastShowIntTime = NO_INTERSTITIAL_YET;

private:
  void OnAdsWatchMessage(const std::any& value);

  bool _isShowing = false;
};
