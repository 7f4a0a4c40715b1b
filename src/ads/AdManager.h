#pragma once
// AdManager: the layer between the placement rules (AdTool) and the native ad bridge
// (MopubWrapper). One controller per format — Interstitial, Reward, Banner, Native — each a
// process-wide single instance made on first use, registered as that format's listener of
// the bridge. Common measures load times, records every ad step for analytics ("AD_Request",
// "AD_Response", "AD_Require", "AD_Show", "AD_ShowFailed", "AD_Click") and turns plugin
// events into game messages.
//
// Threads: plugin events may arrive on the plugin's thread. A controller's listener entry
// then posts the whole event to the main thread (without touching the controller), so the
// bookkeeping, the analytics records (main thread only) and the controller's state are only
// ever touched there. Every game effect (callbacks, messages) is queued to the main thread
// in any case, also for events that arrive on it, so a show never calls back inside itself.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "ads/IMopubWrapper.h"
#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "util/Singleton.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class UGUINativeAdUI;

class AdManager {
public:
  // Logs "Mopub init: Start", then (guarded) starts MopubWrapper and sets isInited.
  static void Init();
  static bool isInited;
  // The camera tagged "uiCamera", found on the first banner show and kept.
  static engine::Ref<engine::Camera>& uiCamera();

  // The item's top-left corner in screen pixels with y counted down from the top of the
  // screen: its pivot's screen point moved left by pivot.x × width × scale.x and up by
  // rect yMax × scale.y.
  static engine::Vector2 GetLeftTopPos(const engine::Camera* cam, const engine::RectTransform& item,
                                       engine::Vector2 scale);

  class Common : public Singleton<Common> {
  public:
    static Common& inst() { return Instance(); }

    void Load(const std::string& unitId, const std::string& source);
    void Show(const std::string& unitId, const std::string& source);
    void OnLoaded(const std::string& unitId);
    void OnLoadError(const std::string& unitId, const std::string& message, std::function<void()> onFailed);
    void OnShow(const std::string& unitId, std::function<void()> onShow);
    void OnShowFailed(const std::string& unitId, const std::string& message, std::function<void()> onFailed);
    void OnClick(const std::string& unitId);
    void OnClose(const std::string& unitId, bool isRewarded, std::function<void(bool)> onRewarded,
                 std::function<void()> onClose);
    void OnVideoStateChange(bool available);
    void OnVideoWatch(bool isPlaying);
    // Milliseconds since the unit's stored start time; 0 when none is stored.
    std::int64_t Elapsed(const std::string& unitId) const;

    std::map<std::string, std::int64_t> _loadTimeDic;
    std::map<std::string, std::string> _loadSource;
    std::map<std::string, std::string> _showSource;
    // Impressions by placement id since start (for the state dump).
    std::map<std::string, int> impressions;

  private:
    // One analytics record and its log line; loadTimeMs only for "AD_Request" and
    // "AD_Response".
    void CollectAdData(const std::string& eventName, const std::string& unitId, const std::string& source,
                       const std::int64_t* loadTimeMs, const std::string& msg);
  };

  class Interstitial : public Singleton<Interstitial>, public InterstitialListener {
  public:
    static Interstitial& inst() { return Instance(); }
    ~Interstitial() override;

    void Init();
    void Load(const std::string& key, const std::string& source);
    bool isAvaiable(const std::string& key);
    bool IsAvaiable(const std::string& key) { return isAvaiable(key); }
    void Show(const std::string& key, const std::string& source, std::function<void()> onClose,
              std::function<void()> onShow);

    void OnInterstitialLoad(const std::string& unitId) override;
    void OnInterstitialFail(const std::string& unitId, const std::string& errorMsg) override;
    void OnInterstitialImpression(const std::string& unitId) override;
    void OnInterstitialClick(const std::string& unitId) override;
    void OnInterstitialClose(const std::string& unitId) override;

    bool isInited = false;
    std::function<void()> _onClose;
    std::function<void()> _onShow;
  };

  class Reward : public Singleton<Reward>, public RewardAdListener {
  public:
    static Reward& inst() { return Instance(); }
    Reward();
    ~Reward() override;

    void Load(const std::string& source);
    bool isAvaiable();
    bool IsAvaiable() { return isAvaiable(); }
    void Show(const std::string& source, std::function<void(bool)> onReward, std::function<void()> onClose,
              std::function<void()> onShow, std::function<void()> onFailed);
    void CallVideoStateChange(bool available);

    void OnRewardAdLoad(const std::string& unitId) override;
    void OnRewardAdFail(const std::string& unitId, const std::string& errorMsg) override;
    void OnRewardAdImpression(const std::string& unitId) override;
    void OnRewardAdClick(const std::string& unitId) override;
    void OnRewardAdClose(const std::string& unitId, bool isRewarded) override;

    std::string key;
    bool isInited = false;
    std::function<void(bool)> calleeVideoStateChange;
    std::function<void(bool)> onRewarded;
    std::function<void()> onClosed;
    std::function<void()> onShow;
    std::function<void()> onFailed;
    std::string errorText;
  };

  class Banner : public Singleton<Banner>, public BannerListener {
  public:
    static Banner& inst() { return Instance(); }
    Banner();
    ~Banner() override;

    void Load(const std::string& source);
    bool IsAvaiable();
    void Show(UGUINativeAdUI& nativeUI, const std::string& source, std::function<void()> onShow,
              std::function<void()> onClose);
    void HideBanner(const std::string& source);
    void CloseBanner();

    void OnBannerLoad(const std::string& unitId) override;
    void OnBannerFail(const std::string& unitId, const std::string& errorMsg) override;
    void OnBannerImpression(const std::string& unitId) override;
    void OnBannerClick(const std::string& unitId) override;
    void OnBannerClose(const std::string& unitId) override;

    std::string key;
    bool isClosed = false;
    std::function<void()> _onClose;
    std::function<void()> _onShow;
    // The screen rectangle of the last show (for the state dump).
    AdRect lastArea;
  };

  class Native : public Singleton<Native>, public NativeAdListener {
  public:
    static Native& inst() { return Instance(); }
    ~Native() override;

    void Load(const std::string& key, const std::string& source,
              std::function<void(const std::string&, bool)> onLoadFinish);
    bool IsAvaiable(const std::string& key);
    bool IsShowing(const std::string& key) const;
    void Show(UGUINativeAdUI& nativeUI, const std::string& key, const std::string& source,
              std::function<void()> onClose);
    void HideNative(const std::string& key, const std::string& source);
    void Dispose(const std::string& key);
    void SetMaxNativeFullClick(int value);

    void OnNativeLoad(const std::string& unitId) override;
    void OnNativeFail(const std::string& unitId, const std::string& errorMsg) override;
    void OnNativeImpression(const std::string& unitId) override;
    void OnNativeClick(const std::string& unitId) override;
    void OnNativeClose(const std::string& unitId) override;

    std::map<std::string, engine::Ref<UGUINativeAdUI>> _nativeAdViews;
    std::function<void(const std::string&, bool)> _onLoadFinish;
    std::function<void()> _onClose;
  };
};
