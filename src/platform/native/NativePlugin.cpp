/*
 * Holds the ad plugin in use and passes the game's static ad calls on to it. Current makes the
 * plugin from the settings on first use, Select swaps it, and a host reset drops it through Reset.
 * The selection is shared between threads behind a mutex, but the reference Current returns is
 * used after the lock is released, so it is good only until the next Select. The callback helpers
 * build the handler names and JSON texts that plugins send to the receiver object.
 */
#include "platform/native/NativePlugin.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/io/Paths.h"
#include "platform/io/Settings.h"
#include "platform/native/DeviceId.h"
#include "platform/native/MopubPlugin.h"
#include "platform/native/NativeReceivers.h"
#include "platform/native/SimulatedPlugin.h"

namespace engine::native {
namespace {

class NoAdPlugin : public NativePlugin {
public:
  void Init(const std::string&) override {
    // The result is the text "false", not a JSON boolean, and the unit id is empty because no
    // placement is involved.
    NativeReceivers::Send(kAdReceiverObject, "OnInitFinish", CallbackJson("", "isSuccess", "false"));
  }
  void Load(AdFormat format, const std::string& key) override {
    NativeReceivers::Send(kAdReceiverObject, CallbackMethod(format, "Fail"), CallbackJson(key, "errorMsg", "no ad plugin"));
  }
  void Show(AdFormat, const std::string&, const std::string&) override {}
  bool IsLoaded(AdFormat, const std::string&) override { return false; }
  void Hide(AdFormat, const std::string&) override {}
  void SetMaxClickCnt(int) override {}
  std::string GetDeviceId() override { return DeviceId::InFolder(Paths::PersistentDataPath()); }
};

struct Selection {
  std::mutex mutex;
  std::unique_ptr<NativePlugin> plugin;
};

// The object is never deleted, so its mutex still exists for a thread that calls during exit. The
// initializer runs once, which also registers the reset hook exactly once.
Selection& selection() {
  static Selection* s = [] {
    auto* created = new Selection();
    OnHostReset([] { NativePlugin::Reset(); });
    return created;
  }();
  return *s;
}

}  // namespace

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::NativeBanner: return "NativeBanner";
    case AdFormat::NativeCard: return "NativeCard";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::RewardVideo: return "RewardVideo";
    case AdFormat::NativeVideo: return "NativeVideo";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "?";
}

bool IsFullScreen(AdFormat format) {
  return format == AdFormat::Interstitial || format == AdFormat::RewardVideo || format == AdFormat::NativeVideo;
}

// For ("k", "isSuccess", "false") this gives {"isSuccess":"false","unitId":"k"}; extra values are
// always texts. An empty extraKey leaves the second field out. dump throws on text that is not
// valid UTF-8.
std::string CallbackJson(std::string_view unitId, std::string_view extraKey, std::string_view extraValue) {
  nlohmann::json payload{{"unitId", std::string(unitId)}};
  if (!extraKey.empty()) payload[std::string(extraKey)] = std::string(extraValue);
  return payload.dump();
}

// The three native formats share one prefix with a lower-case "o": NativeCard with "Load" gives
// "onNativeLoad". The handler must therefore tell them apart by the unit id in the payload.
std::string CallbackMethod(AdFormat format, std::string_view event) {
  switch (format) {
    case AdFormat::RewardVideo: return "OnRewardAd" + std::string(event);
    case AdFormat::Interstitial: return "OnInterstitial" + std::string(event);
    case AdFormat::Banner: return "OnBanner" + std::string(event);
    case AdFormat::NativeBanner:
    case AdFormat::NativeCard:
    case AdFormat::NativeVideo: return "onNative" + std::string(event);
  }
  return {};
}

std::unique_ptr<NativePlugin> MakeNoAdPlugin() { return std::make_unique<NoAdPlugin>(); }

std::unique_ptr<NativePlugin> NativePlugin::CreateFromSettings() {
  std::string name = Settings::GetString("adPlugin", "simulated");
  if (name == "simulated") return std::make_unique<SimulatedPlugin>();
  // The two accepted names for "no ads" pass without a warning; an unknown name gets the same
  // plugin, with one.
  if (name != "none" && name != "default") Log::Warning("adPlugin \"" + name + "\" is not available in this build; ads are off");
  return MakeNoAdPlugin();
}

NativePlugin& NativePlugin::Current() {
  Selection& s = selection();
  std::lock_guard lock(s.mutex);
  if (!s.plugin) {
    // Only the main thread makes the plugin; a callback thread that asks while none is in
    // use (the plugin is going away) gets one without ads.
    if (!MainThread::IsMainThread()) {
      // Made once and never deleted, so a late callback thread can keep using it, and it is not
      // stored as the selected plugin.
      static NoAdPlugin* stand_in = new NoAdPlugin();
      return *stand_in;
    }
    // Runs with the mutex held, and the mutex is not recursive, so a plugin's constructor must not
    // call Current or Select on this thread.
    s.plugin = CreateFromSettings();
  }
  return *s.plugin;
}

void NativePlugin::Select(std::unique_ptr<NativePlugin> plugin) {
  // Declared outside the inner block so that the old plugin outlives the lock.
  std::unique_ptr<NativePlugin> old;
  {
    Selection& s = selection();
    std::lock_guard lock(s.mutex);
    old = std::move(s.plugin);
    s.plugin = std::move(plugin);
  }
  old.reset();  // outside the lock: its thread may still ask for the plugin while it ends
}

void NativePlugin::Reset() { Select(nullptr); }

// The plugin's classes.

namespace mopub {
void AdManager::Init(const std::string& appKeyAndId) { NativePlugin::Current().Init(appKeyAndId); }
void AdManager::HideNativeBanner(const std::string& key) { NativePlugin::Current().Hide(AdFormat::NativeBanner, key); }
void AdManager::HideNativeCard(const std::string& key) { NativePlugin::Current().Hide(AdFormat::NativeCard, key); }
// The "full" native ad is the NativeVideo format; there is no separate enumerator for it.
void AdManager::HideNativeFull(const std::string& key) { NativePlugin::Current().Hide(AdFormat::NativeVideo, key); }
}  // namespace mopub

const Activity& Activity::Current() {
  static const Activity activity;
  return activity;
}

namespace helper {
std::string Helper::GetDeviceId(const Activity&) { return NativePlugin::Current().GetDeviceId(); }
}  // namespace helper

}  // namespace engine::native
