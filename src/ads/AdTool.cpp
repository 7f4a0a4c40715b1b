/*
 * Applies the placement rules for ads: a request or show passes the unlock flags, the availability
 * of a loaded ad and, for normal interstitials, the time since the last close, before it reaches
 * the format's AdManager controller. Controller calls run guarded, and a show whose call fails is
 * ended through the same closures that a real close or failure would use, so the showing flag and
 * the caller's callbacks are still settled. Closing or hiding an ad requests the next one, which
 * keeps a cycle of show, close and reload going. The ad unlock flag is read from the save file
 * once, at construction.
 */
#include "ads/AdTool.h"

#include <memory>

#include "ads/ADDefine.h"
#include "ads/AdManager.h"
#include "ads/AdServices.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Timer.h"
#include "platform/io/PlayerPrefs.h"
#include "progress/PrefsManager.h"
#include "ui/ContextManager.h"
#include "ui/Message.h"
#include "ui/MsgType.h"
#include "util/GameUtil.h"

namespace {

// The flag lives in the save file's bool data. Installs of earlier versions kept it in the
// engine's settings store: that value is taken once (an unlock is never undone), and the
// old key is dropped as soon as the save file holds the flag.
bool ReadAdUnlock() {
  PrefsManager& prefs = PrefsManager::inst();
  bool unlocked = prefs.GetBool(AdTool::AD_UNLOCK_KEY, false);
  // Without the old key there is nothing to move, so the usual start ends here and writes nothing.
  if (!engine::PlayerPrefs::HasKey(AdTool::AD_UNLOCK_KEY)) return unlocked;
  unlocked = unlocked || engine::PlayerPrefs::GetInt(AdTool::AD_UNLOCK_KEY, 0) != 0;
  prefs.SetBool(AdTool::AD_UNLOCK_KEY, unlocked);
  // The old key may go only after the save file is written; if that fails it stays, and the next
  // construction tries the move again. The merged value is returned either way.
  if (!prefs.ManualySave()) {
    engine::Log::Warning("AdTool: the ad unlock flag stays in the settings store until the save file can be written");
    return unlocked;
  }
  engine::PlayerPrefs::DeleteKey(AdTool::AD_UNLOCK_KEY);
  engine::PlayerPrefs::Save();
  engine::Log::Info(std::string("AdTool: moved ") + AdTool::AD_UNLOCK_KEY + " from the settings store into the save file");
  return unlocked;
}

// `what` after RELOAD_DELAY seconds, on the main thread.
void Later(std::function<void()> what) { engine::Timer::Register(AdTool::RELOAD_DELAY, std::move(what)); }

void SendPlayState(MsgSubType state) { Message::Send(MsgType::GAME_PLAY_STATE, state); }

const char* BoolText(bool v) { return v ? "true" : "false"; }

// A guarded query: an exception reads as not available.
template <class F>
bool GuardedQuery(const char* what, F&& query) {
  bool answer = false;
  engine::Guarded(what, [&] { answer = query(); });
  engine::Log::Info(std::string(what) + ":" + BoolText(answer));
  return answer;
}

}  // namespace

AdTool::AdTool() : isAdUnlock(ReadAdUnlock()) {
  Message::AddListener(MsgType::ADS_WATCH_CHANGE, {this, &AdTool::OnAdsWatchMessage});
}

AdTool::~AdTool() { Message::RemoveListener(MsgType::ADS_WATCH_CHANGE, {this, &AdTool::OnAdsWatchMessage}); }

void AdTool::Init() {
  engine::Log::Info("AdTool Init");
  AdManager::Init();
}

// Can be called repeatedly: a format that already has an ad available is skipped by its own
// request method.
void AdTool::RequestDefault(const std::string& source) {
  RequestReward(source);
  RequestBannerDefault(source);
  RequestNative(source);
  RequestNativeBanner(source);
  RequestIntDefault(source);
  RequestAppresume(source);
}

// Asks with isTip false, so a background request never shows the player the loading tip.
void AdTool::RequestReward(const std::string& source) {
  if (!isRewardUnlock || IsRewardAvaiable(false)) return;
  engine::Guarded("AdTool.RequestReward", [&] { AdManager::Reward::inst().Load(source); });
}

void AdTool::RequestBannerDefault(const std::string& source) {
  if (!isAdUnlock || IsBannerAvaiable()) return;
  engine::Log::Info("Banner Request load");
  engine::Guarded("AdTool.RequestBannerDefault", [&] { AdManager::Banner::inst().Load(source); });
}

void AdTool::RequestNative(const std::string&) {}

void AdTool::RequestNativeBanner(const std::string&) { engine::Log::Info("RequestNativeBanner 临时关闭原生"); }

// Unlike the banner and resume requests this one does not look at isAdUnlock, so a normal
// interstitial can be loaded before the unlock; ShowIntAd tests the flag instead.
void AdTool::RequestIntDefault(const std::string& source) {
  if (IsNormalAvaiable()) return;
  engine::Guarded("AdTool.RequestIntDefault",
                  [&] { AdManager::Interstitial::inst().Load(ADDefine::AD_UNIT_INT_NORMAL(), source); });
}

void AdTool::RequestAppresume(const std::string& source) {
  if (!isAdUnlock || IsAppresumeAvaiable()) return;
  engine::Guarded("AdTool.RequestAppresume",
                  [&] { AdManager::Interstitial::inst().Load(ADDefine::AD_UNIT_INT_RESUME(), source); });
}

// If the native load reports failure, both interstitials are requested in its place. The source is
// captured by value because the callback can run after this call has returned.
void AdTool::RequestNativeFull(const std::string& source) {
  if (IsNativeFullAvaiable()) return;
  engine::Guarded("AdTool.RequestNativeFull", [&] {
    AdManager::Native::inst().Load(ADDefine::AD_UNIT_NATIVE_FULL, source, [source](const std::string&, bool ok) {
      if (ok) return;
      AdTool::inst().RequestIntDefault(source);
      AdTool::inst().RequestAppresume(source);
    });
  });
}

void AdTool::SetIsAdUnlock(bool value) {
  isAdUnlock = value;
  PrefsManager::inst().SetBool(AD_UNLOCK_KEY, value);
  PrefsManager::inst().ManualySave();  // kept at once, as the moment it happened is not a save point
}

// The flag must be set before the requests, since the banner and resume requests return at once
// while it is false. Later calls do nothing.
void AdTool::UnlockAd() {
  if (isAdUnlock) return;
  SetIsAdUnlock(true);
  RequestDefault("FirstUnlock");
}

// Sets the flag in memory only, and before the request, which would otherwise refuse.
void AdTool::UnlockRewardAd() {
  if (isRewardUnlock) return;
  isRewardUnlock = true;
  RequestReward("FirstVideoUnlock");
}

bool AdTool::IsBannerAvaiable() const {
  return GuardedQuery("IsBannerAvaiable", [] { return AdManager::Banner::inst().IsAvaiable(); });
}

bool AdTool::IsNormalAvaiable() const {
  return GuardedQuery("IsNormalAvaiable",
                      [] { return AdManager::Interstitial::inst().isAvaiable(ADDefine::AD_UNIT_INT_NORMAL()); });
}

bool AdTool::IsAppresumeAvaiable() const {
  return GuardedQuery("IsAppresumeAvaiable",
                      [] { return AdManager::Interstitial::inst().isAvaiable(ADDefine::AD_UNIT_INT_RESUME()); });
}

// With isTip true, an unavailable video also pushes the loading tip, which suits a call made by
// the player's own action.
bool AdTool::IsRewardAvaiable(bool isTip) const {
  const bool available = GuardedQuery("IsRewardAvaiable", [] { return AdManager::Reward::inst().isAvaiable(); });
  if (!available && isTip) ContextManager::PushTip(VIDEO_LOADING_TIP);
  return available;
}

bool AdTool::IsNativeFullAvaiable() const {
  return GuardedQuery("IsNativeFullAvaiable",
                      [] { return AdManager::Native::inst().IsAvaiable(ADDefine::AD_UNIT_NATIVE_FULL); });
}

bool AdTool::IsNativeFullShowing() const {
  return GuardedQuery("IsNativeFullShowing",
                      [] { return AdManager::Native::inst().IsShowing(ADDefine::AD_UNIT_NATIVE_FULL); });
}

void AdTool::SetIsShowing(bool value) {
  _isShowing = value;
  engine::Log::Info(std::string("Peskel set IsShowing:") + BoolText(value));
}

// The close callback also runs when no ad is shown, then directly inside this call, so a caller
// can continue its flow from it in every branch. The show callback is not called in those cases.
void AdTool::ShowIntAd(const std::string& tipPos, std::function<void()> onCloseCallBack,
                       std::function<void()> onShowCallBack) {
  engine::Log::Info("Int Show");
  const float now = static_cast<float>(engine::Time::time());
  // The spacing counts from the last close and its end is exclusive: with 180 seconds and a close
  // at 100, a call at 280 is still too soon and one at 281 passes.
  const bool tooSoon = now - lastShowIntTime <= static_cast<float>(AdServices::IntAdTimeDt());
  if (!isAdUnlock || tooSoon) {
    engine::Log::Info(
        GameUtil::Format("Int ShowIntAd Error !IsAdUnlock={0} CharModel.inst.IsRemovedAds = {1} isTimeLimit = {2}",
                         !isAdUnlock, IsRemovedAds(), tooSoon));
    if (onCloseCallBack) onCloseCallBack();
    return;
  }
  if (!IsNormalAvaiable()) {
    if (onCloseCallBack) onCloseCallBack();
    return;
  }
  SetIsShowing(true);
  // The caller's callback runs while the showing flag is still set; the flag and the close time
  // follow. The reload waits RELOAD_DELAY.
  auto onClose = [onCloseCallBack = std::move(onCloseCallBack)] {
    AdTool& tool = AdTool::inst();
    if (onCloseCallBack) onCloseCallBack();
    tool.SetIsShowing(false);
    tool.lastShowIntTime = static_cast<float>(engine::Time::time());
    Later([] { AdTool::inst().RequestIntDefault("IntAdClosed"); });
  };
  const bool shown = engine::Guarded("AdTool.ShowIntAd", [&] {
    AdManager::Interstitial::inst().Show(ADDefine::AD_UNIT_INT_NORMAL(), tipPos, onClose, std::move(onShowCallBack));
  });
  // Show received a copy of onClose, so it is still usable here. A failed call therefore also
  // restarts the spacing and queues a reload.
  if (!shown) onClose();
}

void AdTool::ShowAppresume() {
  engine::Log::Info("IntPause ShowAppresume");
  if (!isAdUnlock || !IsAppresumeAvaiable()) return;
  SetIsShowing(true);
  // The resume ad leaves lastShowIntTime alone, so it does not delay the next normal interstitial,
  // and it is requested again at once rather than after RELOAD_DELAY.
  auto onClose = [] {
    AdTool::inst().SetIsShowing(false);
    AdTool::inst().RequestAppresume("ResumeAdClosed");
  };
  const bool shown = engine::Guarded("AdTool.ShowAppresume", [&] {
    AdManager::Interstitial::inst().Show(ADDefine::AD_UNIT_INT_RESUME(), "AppResume", onClose, {});
  });
  if (!shown) onClose();
}

// False means that nothing was started: the play is not paused and none of the callbacks is
// called. True means the attempt was made, and a show call that fails is then reported through
// onFailed.
bool AdTool::ShowVideo(const std::string& source, std::function<void()> onReward, std::function<void()> onClosedOrFail,
                       std::function<void()> onShow, std::function<void()> onFailed, bool isResume) {
  engine::Log::Info("RewardVideo Show");
  if (!isRewardUnlock || !IsRewardAvaiable(true)) return false;
  SetIsShowing(true);
  SendPlayState(MsgSubType::GAME_PAUSE);
  // The show ends once: by its close, or by a failure before it. A failure reported later
  // (the next video's preload) neither resumes a play nor calls this caller again.
  auto ended = std::make_shared<bool>(false);
  // Independent of the ended flag: the reward is paid only for a true isReward, whatever the order
  // of reward and close.
  auto reward = [onReward = std::move(onReward)](bool isReward) {
    if (!isReward || !onReward) return;
    engine::Log::Info("Reward OnReward");
    onReward();
  };
  // The flag is shared through a pointer because the closures are copied on their way to the
  // controller, and close and failed must see the same value. The play resumes only if isResume
  // was given; otherwise it stays paused as far as this method is concerned. The showing flag is
  // cleared before the caller's callback, so that callback may start another ad.
  auto close = [ended, isResume, onClosedOrFail = std::move(onClosedOrFail)] {
    if (*ended) return;
    *ended = true;
    if (isResume) SendPlayState(MsgSubType::GAME_RESUME);
    AdTool::inst().SetIsShowing(false);
    if (onClosedOrFail) onClosedOrFail();
    Later([] { AdTool::inst().RequestReward("RewardAdClosed"); });
  };
  auto failed = [ended, isResume, onFailed = std::move(onFailed)]() mutable {
    if (*ended) return;
    *ended = true;
    if (isResume) SendPlayState(MsgSubType::GAME_RESUME);
    engine::Log::Warning("RewardVideo Show Failed");
    AdTool::inst().SetIsShowing(false);
    // Moving the callback into a local keeps it alive during the call, even if the callback leads
    // to this closure being replaced.
    if (auto once = std::move(onFailed)) once();
  };
  const bool shown = engine::Guarded("AdTool.ShowVideo", [&] {
    AdManager::Reward::inst().Show(source, reward, close, std::move(onShow), failed);
  });
  if (!shown) failed();
  return true;
}

bool AdTool::ShowBannerDefault(UGUINativeAdUI& view, const std::string& source) {
  // isBannerShow blocks a second show until HideBannerDefault clears it.
  if (!isAdUnlock || isBannerShow || !IsBannerAvaiable()) return false;
  engine::Guarded("AdTool.ShowBannerDefault",
                  [&] { AdManager::Banner::inst().Show(view, source, [] {}, {}); });
  isBannerShow = true;
  return true;
}

void AdTool::HideBannerDefault(const std::string& source) {
  isBannerShow = false;
  engine::Guarded("AdTool.HideBannerDefault", [&] { AdManager::Banner::inst().HideBanner(source); });
  // The reload passes through RequestBannerDefault, so the unlock flag and availability are judged
  // when the delay ends, not now.
  Later([source] { AdTool::inst().RequestBannerDefault(source); });
}

// The native and native banner methods from here on only log and answer false, so callers take
// their path for no ad; the full-screen native format is not affected.
bool AdTool::IsNativeAvaiable() const {
  engine::Log::Info("IsNativeAvaiable 临时关闭原生");
  return false;
}

bool AdTool::ShowNativeDefault(UGUINativeAdUI&, const std::string&, std::function<void()>) {
  engine::Log::Info("ShowNativeDefault 临时关闭原生");
  return false;
}

void AdTool::HideNativeDefault(const std::string&) { engine::Log::Info("HideNativeDefault 临时关闭原生"); }

bool AdTool::IsNativeBannerAvaiable() const {
  engine::Log::Info("IsNativeBannerAvaiable 临时关闭原生");
  return false;
}

bool AdTool::IsNativeBannerShowing() const {
  engine::Log::Info("IsNativeBannerShowing 临时关闭原生");
  return false;
}

bool AdTool::ShowNativeBannerDefault(UGUINativeAdUI&, const std::string&) {
  engine::Log::Info("ShowNativeBannerDefault 临时关闭原生");
  return false;
}

void AdTool::HideNativeBannerDefault(const std::string&) { engine::Log::Info("HideNativeBannerDefault 临时关闭原生"); }

void AdTool::ShowTip(const std::string& hint) { engine::Log::Info("AdTool ShowTip: " + hint); }

void AdTool::SendEventAD(const std::string&, const std::string&, const std::string&, const std::string&) {}

void AdTool::OnAdsWatchChange(bool value) { SetIsShowing(value); }

// The pointer form of any_cast gives null for a payload that is not a bool, so such a message is
// ignored instead of throwing.
void AdTool::OnAdsWatchMessage(const std::any& value) {
  if (const bool* playing = std::any_cast<bool>(&value)) OnAdsWatchChange(*playing);
}
