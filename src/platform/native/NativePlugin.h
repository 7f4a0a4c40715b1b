#pragma once
// The native ad plugin as the game's code sees it: one abstract plugin, selected once at
// start, with the operations of the plugin's ad classes (load, show, query and hide an ad
// of a format by its placement key, the click cap of the native video, the device id).
//
// What a plugin promises: one load or fail callback per Load; IsLoaded true means Show will
// display; an impression callback when the ad is on screen and a close callback when it is
// gone; a rewarded video's close says "isRewarded". Callbacks go to the receiver object
// "MopubWrapper" (NativeReceivers) as (handler method, one JSON text) and may come from any
// thread; receivers queue their effects to the main thread.
//
// The desktop build has the simulated plugin (SimulatedPlugin: its own thread, visible
// placeholder ads). A phone build would back this same interface with JNI calls into the
// plugin's Java classes (one more implementation, chosen by CreateFromSettings there);
// nothing above this interface would change. MopubPlugin.h gives the plugin's classes with their
// static methods on top of it.

#include <memory>
#include <string>
#include <string_view>

namespace engine::native {

enum class AdFormat { Banner, NativeBanner, NativeCard, Interstitial, RewardVideo, NativeVideo };

// "Banner", "NativeBanner", ... (for logs and the state dump).
const char* AdFormatName(AdFormat format);
// The full-screen formats take no layout and cover the screen.
bool IsFullScreen(AdFormat format);

// The object the ad callbacks are addressed to.
inline constexpr const char* kAdReceiverObject = "MopubWrapper";

class NativePlugin {
public:
  virtual ~NativePlugin() = default;

  virtual void Init(const std::string& appKeyAndId) = 0;
  virtual void Load(AdFormat format, const std::string& key) = 0;
  // `layout` is {"posX","posY","sizeX","sizeY"} (whole screen pixels as texts, origin at
  // the top-left corner) for the banner-like formats and empty for the full-screen ones.
  // The native video's key carries its layout type: key + "|" + type.
  virtual void Show(AdFormat format, const std::string& key, const std::string& layout) = 0;
  virtual bool IsLoaded(AdFormat format, const std::string& key) = 0;
  virtual void Hide(AdFormat format, const std::string& key) = 0;
  virtual void SetMaxClickCnt(int count) = 0;
  // A stable id of this install; never a hardware id.
  virtual std::string GetDeviceId() = 0;

  // The plugin in use: the one given to Select, else the one the setting "adPlugin" names
  // (made on first use). Select and the first use belong to the main thread.
  static NativePlugin& Current();
  static void Select(std::unique_ptr<NativePlugin> plugin);
  // "simulated" (the default) is the simulated plugin; "none" (and "default", where the
  // game uses its offline wrapper and no plugin) is a plugin without ads (every load fails
  // with "no ad plugin"); other names are logged and read as "none".
  static std::unique_ptr<NativePlugin> CreateFromSettings();
  // Drops the plugin in use (its thread ends); the next Current makes one again. Runs on
  // every host reset.
  static void Reset();
};

// A plugin without ads: every Load answers a fail callback at once (on the calling
// thread), nothing is ever loaded or shown; the device id is still the install's.
std::unique_ptr<NativePlugin> MakeNoAdPlugin();

// The text of one callback payload: {"unitId": key} plus the extra text fields given.
std::string CallbackJson(std::string_view unitId, std::string_view extraKey = {}, std::string_view extraValue = {});

// The handler method of an ad callback: `event` is "Load", "Fail", "Impression", "Click" or
// "Close"; OnRewardAd..., OnInterstitial..., OnBanner..., onNative... by format.
std::string CallbackMethod(AdFormat format, std::string_view event);

}  // namespace engine::native
