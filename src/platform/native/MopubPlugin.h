#pragma once
// The plugin's classes as the game calls them: each ad class is made once, without
// arguments, and every operation is a static method called through that object (so the
// object stands for the plugin's class handle, as on the phone). All of them forward to
// NativePlugin::Current(). `key` is a placement id.
//
//   engine::native::mopub::RewardVideoAD reward;
//   reward.Load(key);                       // a load or fail callback follows
//   if (reward.IsLoaded(key)) reward.Show(key);

#include <string>

#include "platform/native/NativePlugin.h"

namespace engine::native {

namespace mopub {

class AdManager {
public:
  static void Init(const std::string& appKeyAndId);
  static void HideNativeBanner(const std::string& key);
  static void HideNativeCard(const std::string& key);
  static void HideNativeFull(const std::string& key);
};

// The banner-like classes show in a layout ({"posX","posY","sizeX","sizeY"}).
template <AdFormat F>
class LayoutAd {
public:
  static void Load(const std::string& key) { NativePlugin::Current().Load(F, key); }
  static void Show(const std::string& key, const std::string& layout) { NativePlugin::Current().Show(F, key, layout); }
  static bool IsLoaded(const std::string& key) { return NativePlugin::Current().IsLoaded(F, key); }
};

class BannerAD : public LayoutAd<AdFormat::Banner> {
public:
  static void Hide(const std::string& key) { NativePlugin::Current().Hide(AdFormat::Banner, key); }
};
class NativeBannerAd : public LayoutAd<AdFormat::NativeBanner> {};
class NativeCardAd : public LayoutAd<AdFormat::NativeCard> {};

// The full-screen classes.
template <AdFormat F>
class FullScreenAd {
public:
  static void Load(const std::string& key) { NativePlugin::Current().Load(F, key); }
  static void Show(const std::string& key) { NativePlugin::Current().Show(F, key, {}); }
  static bool IsLoaded(const std::string& key) { return NativePlugin::Current().IsLoaded(F, key); }
};

class InterstitialAD : public FullScreenAd<AdFormat::Interstitial> {};
class RewardVideoAD : public FullScreenAd<AdFormat::RewardVideo> {};
// Show takes key + "|" + the layout type.
class NativeVideoAd : public FullScreenAd<AdFormat::NativeVideo> {
public:
  static void SetMaxClickCnt(int count) { NativePlugin::Current().SetMaxClickCnt(count); }
};

}  // namespace mopub

// The app's current activity, fetched once at start (a token on the desktop).
class Activity {
public:
  static const Activity& Current();
};

namespace helper {

class Helper {
public:
  static std::string GetDeviceId(const Activity& activity);
};

}  // namespace helper

}  // namespace engine::native
