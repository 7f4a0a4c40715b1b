/*
 * Drives interstitial, rewarded, banner and native ads through MopubWrapper and reports their
 * course to analytics and the game. A controller registers itself as listener, asks the wrapper to
 * load or show, and keeps the game's callbacks; the wrapper's events come back to its On...
 * methods, which move to the main thread and find the controller again through inst(). Common is
 * shared by the four: it remembers source and start time per unit id, sends the analytics events
 * and queues callbacks and messages. Callbacks belong to the latest Load or Show, so a new call
 * replaces those of the one before.
 */
#include "ads/AdManager.h"

#include <charconv>
#include <utility>

#include "ads/ADDefine.h"
#include "ads/MopubWrapper.h"
#include "ads/UGUINativeAdUI.h"
#include "ads/AdServices.h"
#include "platform/core/Clock.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/Device.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Camera.h"
#include "ui/Message.h"
#include "ui/MsgType.h"
#include "util/GameUtil.h"

bool AdManager::isInited = false;

namespace {

// An event of the plugin: handled at once on the main thread, else posted there whole.
// `handle` must not hold on to the controller, which may be gone by the time it runs.
void OnMainThread(std::function<void()> handle) {
  if (engine::MainThread::IsMainThread())
    handle();
  else
    engine::MainThread::Post(std::move(handle));
}

// A game effect: always queued, so it never runs inside the call that caused it.
void Queue(std::function<void()> effect) {
  // An empty effect is dropped here, so callers can pass on an optional callback without testing
  // it.
  if (effect) engine::MainThread::Post(std::move(effect));
}

// Stands for "no load time yet" in AD_Request: divided by 1000 it is sent as -0.001, which no
// measured time can be mistaken for while the clock runs forward.
constexpr std::int64_t kRequestLoadTimeMs = -1;

// A single-precision number in its shortest round-trip form (-0.001f is "-0.001").
std::string FloatText(float value) {
  // The shortest form of a float fits well within 32 characters. to_chars writes no terminating
  // zero, so the string is built from the range it filled.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace

// One reference shared by all callers and created on first use; Banner::Show looks the camera up
// again whenever it finds it empty.
engine::Ref<engine::Camera>& AdManager::uiCamera() {
  static engine::Ref<engine::Camera> camera;
  return camera;
}

void AdManager::Init() {
  engine::Log::Info("Mopub init: Start");
  engine::Guarded("AdManager.Init", [] {
    // The flag is set after the wrapper's Init has returned, so an exception there leaves it
    // unset.
    MopubWrapper::inst().Init();
    isInited = true;
    engine::Log::Info("Mopub sdk init success ! ");
  });
}

// Finds the item's top left corner with y counted down from the top of the screen. Without a
// camera the item's position is taken as a screen point already. Example: point (540, 200), pivot
// x 0.5, width 600, yMax 50, scale 1 and screen height 1920 give x = 540 - 300 = 240 and y = 1920
// - 250 = 1670.
engine::Vector2 AdManager::GetLeftTopPos(const engine::Camera* cam, const engine::RectTransform& item,
                                         engine::Vector2 scale) {
  engine::Vector2 point = item.position();
  if (cam) point = cam->WorldToScreenPoint(point);
  const engine::Rect rect = item.rect();
  const float x = point.x - item.pivot().x * rect.width * scale.x;
  const float y = point.y + rect.yMax() * scale.y;
  return {x, static_cast<float>(engine::Device::ScreenHeight()) - y};
}

// --- Common ---------------------------------------------------------------------------

std::int64_t AdManager::Common::Elapsed(const std::string& unitId) const {
  // Milliseconds since the last Load or Show of the unit, or 0 when neither has been recorded.
  auto it = _loadTimeDic.find(unitId);
  return it == _loadTimeDic.end() ? 0 : engine::Clock::UtcNowMilliseconds() - it->second;
}

// loadTimeMs is a pointer because null has a meaning: the event has no load time, and then neither
// loadTime nor msg is sent as a parameter. The message still appears in the log line, where the
// time reads 0. With 2500 ms the parameter is "2.5".
void AdManager::Common::CollectAdData(const std::string& eventName, const std::string& unitId,
                                      const std::string& source, const std::int64_t* loadTimeMs,
                                      const std::string& msg) {
  const std::string shownSource = source.empty() ? "null" : source;
  const float loadTime = loadTimeMs ? static_cast<float>(*loadTimeMs) / 1000.0f : 0.0f;
  AdServices::Params params{{"adunit", unitId}, {"source", shownSource}};
  if (loadTimeMs) {
    params["loadTime"] = FloatText(loadTime);
    params["msg"] = msg;
  }
  AdServices::SendEvent(eventName, params);
  engine::Log::Info(GameUtil::Format("Peskel AD {0} unit:{1} reason:{2} loadTime:{3} source:{4}",
                                     std::vector<FormatArg>{eventName, unitId, msg, loadTime, shownSource}));
}

void AdManager::Common::Load(const std::string& unitId, const std::string& source) {
  CollectAdData("AD_Request", unitId, source, &kRequestLoadTimeMs, "");
  // Kept per unit id for the response event, which brings only the id; a second Load of the same
  // unit overwrites both entries.
  _loadTimeDic[unitId] = engine::Clock::UtcNowMilliseconds();
  _loadSource[unitId] = source;
}

void AdManager::Common::Show(const std::string& unitId, const std::string& source) {
  CollectAdData("AD_Require", unitId, source, nullptr, "");
  _showSource[unitId] = source;
  // Show restarts the same clock that Load sets, so a response arriving after a show with no Load
  // in between is timed from the show.
  _loadTimeDic[unitId] = engine::Clock::UtcNowMilliseconds();
}

void AdManager::Common::OnLoaded(const std::string& unitId) {
  const std::int64_t elapsed = Elapsed(unitId);
  // The index operator adds an empty source for a unit that was never loaded here, and
  // CollectAdData then reports it as "null".
  CollectAdData("AD_Response", unitId, _loadSource[unitId], &elapsed, "success");
}

void AdManager::Common::OnLoadError(const std::string& unitId, const std::string& message,
                                    std::function<void()> onFailed) {
  const std::int64_t elapsed = Elapsed(unitId);
  CollectAdData("AD_Response", unitId, _loadSource[unitId], &elapsed, message);
  Queue(std::move(onFailed));
}

void AdManager::Common::OnShow(const std::string& unitId, std::function<void()> onShow) {
  CollectAdData("AD_Show", unitId, _showSource[unitId], nullptr, "");
  // A unit's first impression creates its counter at 0 and raises it to 1.
  ++impressions[unitId];
  Queue(std::move(onShow));
}

void AdManager::Common::OnShowFailed(const std::string& unitId, const std::string& message,
                                     std::function<void()> onFailed) {
  CollectAdData("AD_ShowFailed", unitId, _showSource[unitId], nullptr, message);
  Queue(std::move(onFailed));
}

void AdManager::Common::OnClick(const std::string& unitId) {
  CollectAdData("AD_Click", unitId, _showSource[unitId], nullptr, "");
}

// Sends no analytics event; closing matters only to the game. Both callbacks travel in one queued
// effect, so the reward result is delivered before the close.
void AdManager::Common::OnClose(const std::string&, bool isRewarded, std::function<void(bool)> onRewarded,
                                std::function<void()> onClose) {
  // Needed because the lambda below is never an empty function, so Queue's own test would not drop
  // it.
  if (!onRewarded && !onClose) return;
  Queue([isRewarded, onRewarded = std::move(onRewarded), onClose = std::move(onClose)] {
    if (onRewarded) onRewarded(isRewarded);
    if (onClose) onClose();
  });
}

// The availability is not passed on: the message only says that something changed, and a listener
// has to ask for the current state.
void AdManager::Common::OnVideoStateChange(bool) {
  Queue([] { Message::Send(MsgType::ADS_STATE_CHANGE); });
}

// The message carries true when an ad begins to cover the game and false when it closes, so each
// controller that sends the one must send the other.
void AdManager::Common::OnVideoWatch(bool isPlaying) {
  Queue([isPlaying] { Message::Send(MsgType::ADS_WATCH_CHANGE, isPlaying); });
}

// --- Interstitial ---------------------------------------------------------------------

AdManager::Interstitial::~Interstitial() {
  // Unregisters so that the wrapper does not call a destroyed object; the cast passes the listener
  // base rather than the controller type.
  MopubWrapper::inst().RemoveListener(static_cast<InterstitialListener*>(this));
}

void AdManager::Interstitial::Init() {
  MopubWrapper::inst().SetInterstitialListener(this);
  isInited = true;
}

void AdManager::Interstitial::Load(const std::string& key, const std::string& source) {
  engine::Log::Info("Mopub inter load");
  engine::Guarded("AdManager.Interstitial.Load", [&] {
    // The listener is registered on the first load and before the request, so that the answer has
    // somewhere to go.
    if (!isInited) Init();
    MopubWrapper::inst().LoadInterstitial(key);
  });
  Common::inst().Load(key, source);
}

bool AdManager::Interstitial::isAvaiable(const std::string& key) {
  // Starts as false, so a query that does not reach the assignment counts as not available.
  bool loaded = false;
  engine::Guarded("AdManager.Interstitial.isAvaiable",
                  [&] { loaded = MopubWrapper::inst().IsInterstitialLoaded(key); });
  return loaded;
}

void AdManager::Interstitial::Show(const std::string& key, const std::string& source, std::function<void()> onClose,
                                   std::function<void()> onShow) {
  // Stored before the wrapper is called, because an impression may be reported from inside that
  // call. An empty argument also replaces the callback of the previous show.
  _onClose = std::move(onClose);
  _onShow = std::move(onShow);
  engine::Log::Info(GameUtil::Format("Peskel UpAdBoker Show {0} success", key));
  MopubWrapper::inst().ShowInterstitial(key);
  Common::inst().Show(key, source);
}

void AdManager::Interstitial::OnInterstitialLoad(const std::string& unitId) {
  OnMainThread([unitId] { Common::inst().OnLoaded(unitId); });
}

void AdManager::Interstitial::OnInterstitialFail(const std::string& unitId, const std::string& errorMsg) {
  OnMainThread([unitId, errorMsg] { Common::inst().OnLoadError(unitId, errorMsg, {}); });
}

void AdManager::Interstitial::OnInterstitialImpression(const std::string& unitId) {
  OnMainThread([unitId] {
    // The callback is read when the handler runs, not when the event arrives, and a copy is passed
    // on, so the stored one stays in place until the next Show.
    Common::inst().OnShow(unitId, Interstitial::inst()._onShow);
    Common::inst().OnVideoWatch(true);
  });
}

void AdManager::Interstitial::OnInterstitialClick(const std::string& unitId) {
  OnMainThread([unitId] { Common::inst().OnClick(unitId); });
}

void AdManager::Interstitial::OnInterstitialClose(const std::string& unitId) {
  OnMainThread([unitId] {
    // An interstitial grants nothing, hence false and no reward callback; the game's close
    // callback is queued ahead of the watch message.
    Common::inst().OnClose(unitId, false, {}, Interstitial::inst()._onClose);
    Common::inst().OnVideoWatch(false);
  });
}

// --- Reward ---------------------------------------------------------------------------

AdManager::Reward::Reward() : key(ADDefine::AD_UNIT_REWARD()) {}

AdManager::Reward::~Reward() { MopubWrapper::inst().RemoveListener(static_cast<RewardAdListener*>(this)); }

void AdManager::Reward::Load(const std::string& source) {
  isInited = true;
  // Installed only where no handler has been set, so one assigned before the first Load stays in
  // use.
  if (!calleeVideoStateChange)
    calleeVideoStateChange = [](bool available) { Common::inst().OnVideoStateChange(available); };
  engine::Guarded("AdManager.Reward.Load", [this] {
    MopubWrapper::inst().SetRewardListener(this);
    MopubWrapper::inst().LoadReward(key);
  });
  // Tells listeners what is available now, while the new request may still be running;
  // OnRewardAdLoad or OnRewardAdFail reports the outcome later.
  CallVideoStateChange(isAvaiable());
  Common::inst().Load(key, source);
}

bool AdManager::Reward::isAvaiable() {
  bool loaded = false;
  engine::Guarded("AdManager.Reward.isAvaiable", [&] { loaded = MopubWrapper::inst().IsRewardLoaded(key); });
  return loaded;
}

void AdManager::Reward::Show(const std::string& source, std::function<void(bool)> onReward,
                             std::function<void()> onClose, std::function<void()> onShowCallback,
                             std::function<void()> onFailedCallback) {
  onRewarded = std::move(onReward);
  onClosed = std::move(onClose);
  onShow = std::move(onShowCallback);
  onFailed = std::move(onFailedCallback);
  // Recorded before the wrapper is called, so an impression reported from inside ShowReward
  // already finds the source of this show.
  Common::inst().Show(key, source);
  MopubWrapper::inst().ShowReward(key);
  // Asked again after the show, since showing can use up the loaded ad.
  CallVideoStateChange(isAvaiable());
}

void AdManager::Reward::CallVideoStateChange(bool available) {
  if (!calleeVideoStateChange) return;
  // Handler and value are copied into the effect, which then needs nothing from the controller.
  // The default handler queues its message in turn, so that message passes through the queue
  // twice.
  Queue([callee = calleeVideoStateChange, available] { callee(available); });
}

void AdManager::Reward::OnRewardAdLoad(const std::string& unitId) {
  OnMainThread([unitId] {
    Common::inst().OnLoaded(unitId);
    Reward::inst().CallVideoStateChange(true);
  });
}

void AdManager::Reward::OnRewardAdFail(const std::string& unitId, const std::string& errorMsg) {
  OnMainThread([unitId, errorMsg] {
    Reward& reward = Reward::inst();
    reward.errorText = errorMsg;
    // onFailed comes from the latest Show, although the event reports a load. Before the first
    // Show it is empty and Queue drops it.
    Common::inst().OnLoadError(unitId, errorMsg, reward.onFailed);
    reward.CallVideoStateChange(false);
  });
}

void AdManager::Reward::OnRewardAdImpression(const std::string& unitId) {
  OnMainThread([unitId] {
    Common::inst().OnVideoWatch(true);
    Common::inst().OnShow(unitId, Reward::inst().onShow);
  });
}

void AdManager::Reward::OnRewardAdClick(const std::string& unitId) {
  OnMainThread([unitId] { Common::inst().OnClick(unitId); });
}

void AdManager::Reward::OnRewardAdClose(const std::string& unitId, bool isRewarded) {
  OnMainThread([unitId, isRewarded] {
    engine::Log::Info("Mopub HandleRewardBasedVideoClosed event received");
    Reward& reward = Reward::inst();
    Common::inst().OnClose(unitId, isRewarded, reward.onRewarded, reward.onClosed);
    // A closed ad counts as used up: availability is reported as false without asking the wrapper,
    // until a later load reports true.
    reward.CallVideoStateChange(false);
    Common::inst().OnVideoWatch(false);
  });
}

// --- Banner ---------------------------------------------------------------------------

AdManager::Banner::Banner() : key(ADDefine::AD_UNIT_BANNER()) {}

AdManager::Banner::~Banner() { MopubWrapper::inst().RemoveListener(static_cast<BannerListener*>(this)); }

void AdManager::Banner::Load(const std::string& source) {
  engine::Log::Info("Banner " + key + ": Load " + source);
  // Recorded ahead of the request, so a load event fired from inside LoadBanner finds its start
  // time and source.
  Common::inst().Load(key, source);
  engine::Guarded("AdManager.Banner.Load", [this] {
    MopubWrapper::inst().SetBannerListener(this);
    MopubWrapper::inst().LoadBanner(key);
  });
}

bool AdManager::Banner::IsAvaiable() {
  bool loaded = false;
  engine::Guarded("AdManager.Banner.IsAvaiable", [&] { loaded = MopubWrapper::inst().IsBannerLoaded(key); });
  engine::Log::Info(std::string("Banner IsAvaiable:") + (loaded ? "true" : "false"));
  return loaded;
}

void AdManager::Banner::Show(UGUINativeAdUI& nativeUI, const std::string& source, std::function<void()> onShow,
                             std::function<void()> onClose) {
  _onShow = std::move(onShow);
  _onClose = std::move(onClose);
  // Cleared before ShowBanner, or OnBannerImpression would take the new banner for a hidden one
  // and close it.
  isClosed = false;
  if (!uiCamera()) uiCamera() = engine::Ref<engine::Camera>(engine::Camera::FindWithTag("uiCamera"));
  engine::Node* root = nativeUI.root ? nativeUI.root.get() : nativeUI.node();
  const engine::RectTransform& rect = root->rect();
  const engine::Vector2 topLeft = GetLeftTopPos(uiCamera().get(), rect, nativeUI.scale);
  const engine::Vector2 size = rect.size();
  // The corner already includes the scale, the size does not: 600 x 100 at scale 0.5 becomes an
  // area of 300 x 50.
  lastArea = AdRect{topLeft.x, topLeft.y, size.x * nativeUI.scale.x, size.y * nativeUI.scale.y};
  engine::Log::Info(GameUtil::Format("Peskel UpAdbanner Show {0} success", key));
  MopubWrapper::inst().ShowBanner(key, lastArea);
  Common::inst().Show(key, source);
}

void AdManager::Banner::HideBanner(const std::string&) {
  // Remembers the wish to hide for an impression that is still on its way; OnBannerImpression
  // reads the flag and closes the banner then.
  isClosed = true;
  CloseBanner();
}

void AdManager::Banner::CloseBanner() {
  Common::inst().OnClose(key, false, {}, _onClose);
  MopubWrapper::inst().HideBanner(key);
}

void AdManager::Banner::OnBannerLoad(const std::string& unitId) {
  OnMainThread([unitId] { Common::inst().OnLoaded(unitId); });
}

void AdManager::Banner::OnBannerFail(const std::string& unitId, const std::string& errorMsg) {
  OnMainThread([unitId, errorMsg] { Common::inst().OnLoadError(unitId, errorMsg, {}); });
}

void AdManager::Banner::OnBannerImpression(const std::string& unitId) {
  OnMainThread([unitId] {
    Banner& banner = Banner::inst();
    // Returning here also keeps a banner that was hidden in time out of the AD_Show events and the
    // impression count.
    if (banner.isClosed) {
      // Hidden before it appeared: removed at once.
      engine::Log::Info("Mopub HandleAdBanner auto close on impress !");
      banner.CloseBanner();
      return;
    }
    Common::inst().OnShow(unitId, {});
    Queue(banner._onShow);
  });
}

void AdManager::Banner::OnBannerClick(const std::string& unitId) {
  OnMainThread([unitId] { Common::inst().OnClick(unitId); });
}

void AdManager::Banner::OnBannerClose(const std::string& unitId) {
  OnMainThread([unitId] { Common::inst().OnClose(unitId, false, {}, Banner::inst()._onClose); });
}

// --- Native ---------------------------------------------------------------------------

AdManager::Native::~Native() { MopubWrapper::inst().RemoveListener(static_cast<NativeAdListener*>(this)); }

void AdManager::Native::Load(const std::string& key, const std::string& source,
                             std::function<void(const std::string&, bool)> onLoadFinish) {
  Common::inst().Load(key, source);
  // One callback serves all native placements, so it is given the unit id together with the
  // result; the listener, in contrast, is registered per key.
  _onLoadFinish = std::move(onLoadFinish);
  engine::Guarded("AdManager.Native.Load", [&] {
    MopubWrapper::inst().SetNativeListener(key, this);
    MopubWrapper::inst().LoadNative(key);
  });
}

bool AdManager::Native::IsAvaiable(const std::string& key) {
  bool loaded = false;
  engine::Guarded("AdManager.Native.IsAvaiable", [&] { loaded = MopubWrapper::inst().IsNativeLoaded(key); });
  return loaded;
}

bool AdManager::Native::IsShowing(const std::string& key) const { return _nativeAdViews.count(key) > 0; }

void AdManager::Native::Show(UGUINativeAdUI& nativeUI, const std::string& key, const std::string& source,
                             std::function<void()> onClose) {
  _onClose = std::move(onClose);
  Common::inst().Show(key, source);
  // The entry is what makes IsShowing true until Dispose removes it. try_emplace leaves an entry
  // already held for the key as it is.
  _nativeAdViews.try_emplace(key, engine::Ref<UGUINativeAdUI>(&nativeUI));
  MopubWrapper::inst().ShowNative(key, nativeUI.rootPos, nativeUI.rootSize);
}

// Only asks the wrapper to hide. The view entry and the close callback are dealt with in Dispose,
// which runs when OnNativeClose arrives or when it is called directly.
void AdManager::Native::HideNative(const std::string& key, const std::string&) { MopubWrapper::inst().HideNative(key); }

void AdManager::Native::Dispose(const std::string& key) {
  engine::Guarded("AdManager.Native.Dispose", [&] {
    // A missing view is only logged; the close callback is queued in either case.
    if (_nativeAdViews.erase(key) == 0) engine::Log::Info("AdManager.Native: no native ad view held for " + key);
    Common::inst().OnClose(key, false, {}, _onClose);
  });
}

void AdManager::Native::SetMaxNativeFullClick(int value) { MopubWrapper::inst().SetMaxNativeFullClick(value); }

void AdManager::Native::OnNativeLoad(const std::string& unitId) {
  OnMainThread([unitId] {
    Common::inst().OnLoaded(unitId);
    // The callback is copied out first, so a Load that replaces it before the effect runs does not
    // change who gets this result.
    if (auto finish = Native::inst()._onLoadFinish) Queue([finish, unitId] { finish(unitId, true); });
  });
}

void AdManager::Native::OnNativeFail(const std::string& unitId, const std::string& errorMsg) {
  OnMainThread([unitId, errorMsg] {
    Common::inst().OnLoadError(unitId, errorMsg, {});
    if (auto finish = Native::inst()._onLoadFinish) Queue([finish, unitId] { finish(unitId, false); });
  });
}

void AdManager::Native::OnNativeImpression(const std::string& unitId) {
  OnMainThread([unitId] {
    Common::inst().OnShow(unitId, {});
    // Only the full-screen placement counts as watching a video; the other native ads leave the
    // watch state alone. OnNativeClose makes the same test, so true and false stay paired.
    if (unitId == ADDefine::AD_UNIT_NATIVE_FULL) Common::inst().OnVideoWatch(true);
  });
}

void AdManager::Native::OnNativeClick(const std::string& unitId) {
  OnMainThread([unitId] {
    Common::inst().OnClick(unitId);
    // Native clicks are also announced to the game on the message bus; the other ad kinds here
    // only record theirs for analytics.
    Queue([] { Message::Send(MsgType::AD_CLICK, MsgSubType::AD_Native); });
  });
}

void AdManager::Native::OnNativeClose(const std::string& unitId) {
  OnMainThread([unitId] {
    Native::inst().Dispose(unitId);
    if (unitId == ADDefine::AD_UNIT_NATIVE_FULL) Common::inst().OnVideoWatch(false);
  });
}
