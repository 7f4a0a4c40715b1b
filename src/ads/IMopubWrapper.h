/*
 * Forms the boundary between the game's ad code and whatever delivers the ads. Requests go down
 * through IMopubWrapper, implemented by AndroidWrapper and DefaultWrapper, and events come back up
 * through one listener interface per kind of ad. Loads and shows return nothing, so a caller
 * learns their outcome from the listener or from a loaded query.
 */
#pragma once
// The ad operations of the native ad bridge, format by format, and the listener interfaces
// through which plugin events reach the ad manager's controllers. `key` is a placement id;
// a rectangle is in screen pixels with its origin at the top-left corner.

#include <string>

// Fractions are allowed here; AndroidWrapper rounds them to whole pixels when it builds the layout
// text.
struct AdRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// The operations are pure virtual, so a new one must be added to each wrapper before it compiles.
class IMopubWrapper {
public:
  // MopubWrapper owns its wrapper through a pointer to this base, so deleting it needs a virtual
  // destructor.
  virtual ~IMopubWrapper() = default;
  // Here the key is no placement id: MopubWrapper passes the app key and the app id joined by "|".
  virtual void Init(const std::string& key) = 0;
  virtual void LoadInterstitial(const std::string& key) = 0;
  virtual void ShowInterstitial(const std::string& key) = 0;
  virtual bool IsInterstitialLoaded(const std::string& key) = 0;
  virtual void LoadRewardVideo(const std::string& key) = 0;
  virtual void ShowRewardVideo(const std::string& key) = 0;
  virtual bool IsRewardVideoLoaded(const std::string& key) = 0;
  virtual void LoadNativeBanner(const std::string& key) = 0;
  virtual void ShowNativeBanner(const std::string& key, AdRect rect) = 0;
  virtual bool IsNativeBannerLoaded(const std::string& key) = 0;
  virtual void HideNativeBanner(const std::string& key) = 0;
  virtual void LoadBanner(const std::string& key) = 0;
  virtual void ShowBanner(const std::string& key, AdRect rect) = 0;
  virtual bool IsBannerLoaded(const std::string& key) = 0;
  virtual void HideBanner(const std::string& key) = 0;
  virtual void LoadNativeFull(const std::string& key) = 0;
  virtual void ShowNativeFull(const std::string& key) = 0;
  virtual bool IsNativeFullLoaded(const std::string& key) = 0;
  virtual void HideNativeFull(const std::string& key) = 0;
  // Takes no placement id, so the value is not tied to a single placement.
  virtual void SetMaxNativeFullClick(int value) = 0;
  virtual void LoadNativeCard(const std::string& key) = 0;
  virtual void ShowNativeCard(const std::string& key, AdRect rect) = 0;
  virtual bool IsNativeCardLoaded(const std::string& key) = 0;
  virtual void HideNativeCard(const std::string& key) = 0;
};

// Listeners are called on whatever thread the plugin calls back on; they queue every game
// effect to the main thread.
class RewardAdListener {
public:
  // MopubWrapper keeps listeners as plain pointers and does not delete them. A listener must be
  // taken out with RemoveListener before it is destroyed.
  virtual ~RewardAdListener() = default;
  // The id is empty when the plugin's payload carried none; this holds for the events of the other
  // listeners too.
  virtual void OnRewardAdLoad(const std::string& unitId) = 0;
  virtual void OnRewardAdFail(const std::string& unitId, const std::string& errorMsg) = 0;
  virtual void OnRewardAdImpression(const std::string& unitId) = 0;
  virtual void OnRewardAdClick(const std::string& unitId) = 0;
  // isRewarded is true only when the payload held the text "true"; a missing field counts as not
  // rewarded.
  virtual void OnRewardAdClose(const std::string& unitId, bool isRewarded) = 0;
};

// Has its own slot in MopubWrapper, so it can be set and replaced without touching the reward
// listener.
class InterstitialListener {
public:
  virtual ~InterstitialListener() = default;
  virtual void OnInterstitialLoad(const std::string& unitId) = 0;
  virtual void OnInterstitialFail(const std::string& unitId, const std::string& errorMsg) = 0;
  virtual void OnInterstitialImpression(const std::string& unitId) = 0;
  virtual void OnInterstitialClick(const std::string& unitId) = 0;
  virtual void OnInterstitialClose(const std::string& unitId) = 0;
};

class BannerListener {
public:
  virtual ~BannerListener() = default;
  virtual void OnBannerLoad(const std::string& unitId) = 0;
  virtual void OnBannerFail(const std::string& unitId, const std::string& errorMsg) = 0;
  virtual void OnBannerImpression(const std::string& unitId) = 0;
  virtual void OnBannerClick(const std::string& unitId) = 0;
  virtual void OnBannerClose(const std::string& unitId) = 0;
};

// One listener serves the full-screen, banner and card native ads, so unitId is what tells them
// apart.
class NativeAdListener {
public:
  virtual ~NativeAdListener() = default;
  virtual void OnNativeLoad(const std::string& unitId) = 0;
  virtual void OnNativeFail(const std::string& unitId, const std::string& errorMsg) = 0;
  virtual void OnNativeImpression(const std::string& unitId) = 0;
  virtual void OnNativeClick(const std::string& unitId) = 0;
  virtual void OnNativeClose(const std::string& unitId) = 0;
};
