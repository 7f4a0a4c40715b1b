/*
 * Stands between the ad controllers and the ad plugin in use. Requests go down to the wrapper that
 * Init chooses; events come back as a method name and a JSON text to Receive, whose handlers read
 * the payload and call the listener of that format. Listener slots are shared between threads and
 * guarded by listenerMutex, which stays held while a listener runs. Init must come before the ad
 * operations, which do nothing without a wrapper, and Reset drops the wrapper, the node and the
 * listeners so that Init can start afresh.
 */
#include "ads/MopubWrapper.h"

#include <functional>
#include <map>

#include "ads/ADDefine.h"
#include "ads/AndroidWrapper.h"
#include "ads/DefaultWrapper.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/io/JsonRead.h"
#include "platform/io/Settings.h"
#include "platform/native/NativeReceivers.h"
#include "platform/scene/Node.h"

namespace {

// The defaults double as the reading of missing fields, so a handler cannot tell an absent field
// from an empty one.
struct Payload {
  std::string unitId;
  std::string errorMsg;
  bool isRewarded = false;
};

// The fields of a callback's JSON text. A text that is not a JSON object, or a field that is
// not text, reads as empty (the event still reaches its listener: a load that failed to
// report its unit is still a load).
Payload ReadPayload(const std::string& json) {
  Payload out;
  std::string error;
  const nlohmann::json doc = engine::TryParseJson(json, &error);
  if (!doc.is_object()) {
    // The error text is added only when the parser gave one; valid JSON that is not an object,
    // such as a list, can arrive here without it.
    engine::Log::Warning("MopubWrapper: unreadable callback payload " + json + (error.empty() ? "" : " (" + error + ")"));
    return out;
  }
  auto text = [&doc](const char* name) {
    auto it = doc.find(name);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  out.unitId = text("unitId");
  out.errorMsg = text("errorMsg");
  // The flag is expected as text. A payload with "isRewarded":"true" gives true, while the JSON
  // boolean true is not a string, reads as empty and gives false.
  out.isRewarded = text("isRewarded") == "true";
  return out;
}

// The kept scene object the plugin addresses; made on the main thread by Init.
engine::Ref<engine::Node>& ReceiverNode() {
  // Kept inside the function so that it is built on first use and does not depend on the order in
  // which static objects are set up.
  static engine::Ref<engine::Node> node;
  return node;
}

// Constructing this one static object at program start registers the reset, so each host reset
// clears the bridge without an explicit call. The bridge itself is not created until the callback
// runs or someone else asks for it.
struct ResetHook {
  ResetHook() {
    engine::OnHostReset([] { MopubWrapper::inst().Reset(); });
  }
} resetHook;

}  // namespace

// Built on the first call; the language makes that first construction happen once even if several
// threads arrive together.
MopubWrapper& MopubWrapper::inst() {
  static MopubWrapper instance;
  return instance;
}

void MopubWrapper::Init() {
  // A repeated Init keeps the existing node and creates no second one under the same name. Marking
  // it as kept lets it outlive scene changes.
  if (!ReceiverNode()) {
    engine::Node* node = engine::Node::Create(RECEIVER_NAME);
    engine::Node::DontDestroyOnLoad(node);
    ReceiverNode() = node;
  }
  // The plugin's callbacks, on whatever thread it calls back on.
  engine::native::NativeReceivers::Register(
      RECEIVER_NAME, [](const std::string& method, const std::string& json) { MopubWrapper::inst().Receive(method, json); });
  // Just the exact text "default" selects the offline wrapper; any other value leads to the native
  // plugin. A repeated Init destroys the previous wrapper here.
  if (engine::Settings::GetString(AD_PLUGIN_SETTING) == "default")
    wrapper = std::make_unique<DefaultWrapper>();
  else
    wrapper = std::make_unique<AndroidWrapper>();
  // Comes last, so the receiver is already registered when the wrapper starts and can report
  // events.
  wrapper->Init(ADDefine::AD_APPKEY() + "|" + ADDefine::AD_APPID());
}

// Takes ownership and destroys the wrapper used before. Init is not called on the new one, so the
// caller must hand it over ready for use; passing null puts the operations back to doing nothing.
void MopubWrapper::UseWrapper(std::unique_ptr<IMopubWrapper> use) { wrapper = std::move(use); }

void MopubWrapper::Reset() {
  wrapper.reset();
  ReceiverNode() = engine::Ref<engine::Node>();
  // The slots are also read by plugin threads, so clearing them waits for an event that is being
  // delivered on another thread.
  std::lock_guard lock(listenerMutex);
  nativeAdListener = nullptr;
  rewardAdListener = nullptr;
  interstitialListener = nullptr;
  bannerListener = nullptr;
}

// Operations: forwarded to the wrapper in use; before Init nothing is loaded.
void MopubWrapper::LoadInterstitial(const std::string& key) {
  if (wrapper) wrapper->LoadInterstitial(key);
}
void MopubWrapper::ShowInterstitial(const std::string& key) {
  if (wrapper) wrapper->ShowInterstitial(key);
}
bool MopubWrapper::IsInterstitialLoaded(const std::string& key) { return wrapper && wrapper->IsInterstitialLoaded(key); }
void MopubWrapper::LoadReward(const std::string& key) {
  if (wrapper) wrapper->LoadRewardVideo(key);
}
void MopubWrapper::ShowReward(const std::string& key) {
  if (wrapper) wrapper->ShowRewardVideo(key);
}
bool MopubWrapper::IsRewardLoaded(const std::string& key) { return wrapper && wrapper->IsRewardVideoLoaded(key); }
void MopubWrapper::LoadBanner(const std::string& key) {
  if (wrapper) wrapper->LoadBanner(key);
}
void MopubWrapper::ShowBanner(const std::string& key, AdRect rect) {
  if (wrapper) wrapper->ShowBanner(key, rect);
}
void MopubWrapper::HideBanner(const std::string& key) {
  if (wrapper) wrapper->HideBanner(key);
}
bool MopubWrapper::IsBannerLoaded(const std::string& key) { return wrapper && wrapper->IsBannerLoaded(key); }
void MopubWrapper::SetMaxNativeFullClick(int value) {
  if (wrapper) wrapper->SetMaxNativeFullClick(value);
}

// Splits the single native operation into the wrapper's three formats by comparing placement ids.
// A key that matches none is dropped without a log, so a new native placement needs a branch here
// and also in HideNative, IsNativeLoaded and ShowNative.
void MopubWrapper::LoadNative(const std::string& key) {
  if (!wrapper) return;
  if (key == ADDefine::AD_UNIT_NATIVE_FULL)
    wrapper->LoadNativeFull(key);
  else if (key == ADDefine::AD_UNIT_NATIVE_BANNER)
    wrapper->LoadNativeBanner(key);
  else if (key == ADDefine::AD_UNIT_NATIVE_CARD)
    wrapper->LoadNativeCard(key);
}

void MopubWrapper::HideNative(const std::string& key) {
  if (!wrapper) return;
  if (key == ADDefine::AD_UNIT_NATIVE_FULL)
    wrapper->HideNativeFull(key);
  else if (key == ADDefine::AD_UNIT_NATIVE_BANNER)
    wrapper->HideNativeBanner(key);
  else if (key == ADDefine::AD_UNIT_NATIVE_CARD)
    wrapper->HideNativeCard(key);
}

// An unknown key reads as not loaded, the same answer as without a wrapper.
bool MopubWrapper::IsNativeLoaded(const std::string& key) {
  if (!wrapper) return false;
  if (key == ADDefine::AD_UNIT_NATIVE_FULL) return wrapper->IsNativeFullLoaded(key);
  if (key == ADDefine::AD_UNIT_NATIVE_BANNER) return wrapper->IsNativeBannerLoaded(key);
  if (key == ADDefine::AD_UNIT_NATIVE_CARD) return wrapper->IsNativeCardLoaded(key);
  return false;
}

void MopubWrapper::ShowNative(const std::string& key, engine::Vector2 rootPos, engine::Vector2 rootSize) {
  if (!wrapper) return;
  // Position and size are taken over unchanged, so the caller must already supply top-left based
  // screen pixels: position (0, 100) with size (300, 50) becomes x 0, y 100, width 300, height 50.
  // The full-screen format ignores the rectangle.
  const AdRect rect{rootPos.x, rootPos.y, rootSize.x, rootSize.y};
  if (key == ADDefine::AD_UNIT_NATIVE_FULL)
    wrapper->ShowNativeFull(key);
  else if (key == ADDefine::AD_UNIT_NATIVE_BANNER)
    wrapper->ShowNativeBanner(key, rect);
  else if (key == ADDefine::AD_UNIT_NATIVE_CARD)
    wrapper->ShowNativeCard(key, rect);
}

// Replaces the listener set before, and null clears the slot. The pointer is not owned, so the
// listener must stay alive until it is replaced or removed.
void MopubWrapper::SetRewardListener(RewardAdListener* listener) {
  std::lock_guard lock(listenerMutex);
  rewardAdListener = listener;
}
void MopubWrapper::SetInterstitialListener(InterstitialListener* listener) {
  std::lock_guard lock(listenerMutex);
  interstitialListener = listener;
}
void MopubWrapper::SetBannerListener(BannerListener* listener) {
  std::lock_guard lock(listenerMutex);
  bannerListener = listener;
}
// Unlike the other setters, the first listener stays: a later one is ignored until RemoveListener
// or Reset empties the slot. The placement id plays no part, as the native formats share this
// slot.
void MopubWrapper::SetNativeListener(const std::string&, NativeAdListener* listener) {
  std::lock_guard lock(listenerMutex);
  if (!nativeAdListener) nativeAdListener = listener;
}
// Gives the shared native listener whatever id is asked for, or null when none is set.
NativeAdListener* MopubWrapper::getNativeListener(const std::string&) const {
  std::lock_guard lock(listenerMutex);
  return nativeAdListener;
}

// Compares bare addresses in each slot, so an object listening to several formats through one
// address is cleared from them all. A class with several listener bases can have a different
// address for each, so pass the same interface pointer that was registered. Because the lock is
// held during delivery, once this returns no other thread is still inside a call to the removed
// listener.
void MopubWrapper::RemoveListener(const void* listener) {
  std::lock_guard lock(listenerMutex);
  if (static_cast<const void*>(nativeAdListener) == listener) nativeAdListener = nullptr;
  if (static_cast<const void*>(rewardAdListener) == listener) rewardAdListener = nullptr;
  if (static_cast<const void*>(interstitialListener) == listener) interstitialListener = nullptr;
  if (static_cast<const void*>(bannerListener) == listener) bannerListener = nullptr;
}

// Handlers: the slot is read and its listener called under the lock; no listener, no event.
namespace {

// The slot comes by reference so that it is read under the lock and not at the call site, where
// another thread could still change it. The mutex is recursive because a listener may come back in
// on the same thread: with DefaultWrapper, a listener that asks for the next video during a close
// sets off OnRewardAdLoad inside OnRewardAdClose.
template <class L, class F>
void Dispatch(std::recursive_mutex& mutex, L* const& slot, F&& call) {
  // Held for the whole call, so events on other threads wait. A listener must not block on a
  // thread that itself needs this lock.
  std::lock_guard lock(mutex);
  if (L* listener = slot) call(*listener);
}

}  // namespace

// The argument is logged as it came, without being parsed as JSON, and no listener is told.
void MopubWrapper::OnInitFinish(const std::string& isSuccess) { engine::Log::Info("Mopub Init Result:" + isSuccess); }

// The pattern for the handlers below: the payload is read before the lock is taken, so parsing and
// its warning do not hold up other threads.
void MopubWrapper::OnRewardAdLoad(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, rewardAdListener, [&](RewardAdListener& l) { l.OnRewardAdLoad(p.unitId); });
}
// A payload without an error text still reports the failure, with an empty message.
void MopubWrapper::OnRewardAdFail(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, rewardAdListener, [&](RewardAdListener& l) { l.OnRewardAdFail(p.unitId, p.errorMsg); });
}
void MopubWrapper::OnRewardAdImpression(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, rewardAdListener, [&](RewardAdListener& l) { l.OnRewardAdImpression(p.unitId); });
}
void MopubWrapper::OnRewardAdClick(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, rewardAdListener, [&](RewardAdListener& l) { l.OnRewardAdClick(p.unitId); });
}
// The reward decision travels with the close, so the listener gets both in one call and need not
// match up two events.
void MopubWrapper::OnRewardAdClose(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, rewardAdListener, [&](RewardAdListener& l) { l.OnRewardAdClose(p.unitId, p.isRewarded); });
}

// Interstitial events look at their own slot; with only a reward listener set they are dropped
// silently.
void MopubWrapper::OnInterstitialLoad(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, interstitialListener, [&](InterstitialListener& l) { l.OnInterstitialLoad(p.unitId); });
}
void MopubWrapper::OnInterstitialFail(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, interstitialListener,
           [&](InterstitialListener& l) { l.OnInterstitialFail(p.unitId, p.errorMsg); });
}
void MopubWrapper::OnInterstitialImpression(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, interstitialListener, [&](InterstitialListener& l) { l.OnInterstitialImpression(p.unitId); });
}
void MopubWrapper::OnInterstitialClick(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, interstitialListener, [&](InterstitialListener& l) { l.OnInterstitialClick(p.unitId); });
}
void MopubWrapper::OnInterstitialClose(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, interstitialListener, [&](InterstitialListener& l) { l.OnInterstitialClose(p.unitId); });
}

// Follows the same path with the banner slot; the unit id is passed on without being checked
// against the known banner placement.
void MopubWrapper::OnBannerLoad(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, bannerListener, [&](BannerListener& l) { l.OnBannerLoad(p.unitId); });
}
void MopubWrapper::OnBannerFail(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, bannerListener, [&](BannerListener& l) { l.OnBannerFail(p.unitId, p.errorMsg); });
}
void MopubWrapper::OnBannerImpression(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, bannerListener, [&](BannerListener& l) { l.OnBannerImpression(p.unitId); });
}
void MopubWrapper::OnBannerClick(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, bannerListener, [&](BannerListener& l) { l.OnBannerClick(p.unitId); });
}
void MopubWrapper::OnBannerClose(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, bannerListener, [&](BannerListener& l) { l.OnBannerClose(p.unitId); });
}

// Events of the three native formats all arrive here and go to the one native listener. The
// lower-case "on" of these handlers is also the spelling in Receive's table.
void MopubWrapper::onNativeLoad(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, nativeAdListener, [&](NativeAdListener& l) { l.OnNativeLoad(p.unitId); });
}
void MopubWrapper::onNativeFail(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, nativeAdListener, [&](NativeAdListener& l) { l.OnNativeFail(p.unitId, p.errorMsg); });
}
void MopubWrapper::onNativeImpression(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, nativeAdListener, [&](NativeAdListener& l) { l.OnNativeImpression(p.unitId); });
}
void MopubWrapper::onNativeClick(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, nativeAdListener, [&](NativeAdListener& l) { l.OnNativeClick(p.unitId); });
}
void MopubWrapper::onNativeClose(const std::string& json) {
  Payload p = ReadPayload(json);
  Dispatch(listenerMutex, nativeAdListener, [&](NativeAdListener& l) { l.OnNativeClose(p.unitId); });
}

// Entry point for events sent by name, run on the thread that delivers them. DefaultWrapper skips
// it and calls the handlers directly.
bool MopubWrapper::Receive(const std::string& method, const std::string& json) {
  using Handler = void (MopubWrapper::*)(const std::string&);
  // Built once, on the first event. Names must match exactly, including case: "onNativeLoad" is
  // found and "OnNativeLoad" is not. A new handler cannot be reached by name until it has an entry
  // here.
  static const std::map<std::string, Handler> handlers = {
      {"OnInitFinish", &MopubWrapper::OnInitFinish},
      {"OnRewardAdLoad", &MopubWrapper::OnRewardAdLoad},
      {"OnRewardAdFail", &MopubWrapper::OnRewardAdFail},
      {"OnRewardAdImpression", &MopubWrapper::OnRewardAdImpression},
      {"OnRewardAdClick", &MopubWrapper::OnRewardAdClick},
      {"OnRewardAdClose", &MopubWrapper::OnRewardAdClose},
      {"OnInterstitialLoad", &MopubWrapper::OnInterstitialLoad},
      {"OnInterstitialFail", &MopubWrapper::OnInterstitialFail},
      {"OnInterstitialImpression", &MopubWrapper::OnInterstitialImpression},
      {"OnInterstitialClick", &MopubWrapper::OnInterstitialClick},
      {"OnInterstitialClose", &MopubWrapper::OnInterstitialClose},
      {"OnBannerLoad", &MopubWrapper::OnBannerLoad},
      {"OnBannerFail", &MopubWrapper::OnBannerFail},
      {"OnBannerImpression", &MopubWrapper::OnBannerImpression},
      {"OnBannerClick", &MopubWrapper::OnBannerClick},
      {"OnBannerClose", &MopubWrapper::OnBannerClose},
      {"onNativeLoad", &MopubWrapper::onNativeLoad},
      {"onNativeFail", &MopubWrapper::onNativeFail},
      {"onNativeImpression", &MopubWrapper::onNativeImpression},
      {"onNativeClick", &MopubWrapper::onNativeClick},
      {"onNativeClose", &MopubWrapper::onNativeClose},
  };
  auto it = handlers.find(method);
  if (it == handlers.end()) {
    engine::Log::Warning("MopubWrapper: no handler " + method);
    return false;
  }
  (this->*(it->second))(json);
  // True means that a handler was found and run; it is returned even if the payload was unreadable
  // or no listener was set.
  return true;
}
