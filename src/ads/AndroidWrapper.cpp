/*
 * Passes the ad operations on to the native plugin's objects, one object per format. Loads, shows,
 * hides and settings are packed into closures and posted to the main thread, while the loaded
 * queries call the plugin directly on the caller's thread. Rectangles are turned into a JSON
 * layout text before the call is queued.
 */
#include "ads/AndroidWrapper.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "ads/ADDefine.h"
#include "platform/core/MainThread.h"

namespace {

// Runs a plugin call on the main thread, after what is already queued.
template <class Call>
void OnMainThread(Call call) {
  // A caller already on the main thread is queued too, so a loaded query made right after a Load
  // can reach the plugin before that Load has run.
  engine::MainThread::Post(std::move(call));
}

// The nearest int, halves to the even neighbour (10.5 -> 10, 11.5 -> 12). What is not a
// finite number of pixels reads as 0.
long long RoundHalfEven(double v) {
  // The bound keeps the cast below within the range of long long; NaN, infinity and larger
  // magnitudes give 0.
  if (!std::isfinite(v) || std::fabs(v) > 1e15) return 0;
  double floor = std::floor(v);
  double diff = v - floor;
  auto lower = static_cast<long long>(floor);
  if (diff < 0.5) return lower;
  if (diff > 0.5) return lower + 1;
  // Because floor rounds downwards, negative halves work as well: -2.5 has lower -3, which is odd,
  // so the result is -2.
  return lower % 2 == 0 ? lower : lower + 1;
}

}  // namespace

AndroidWrapper::AndroidWrapper() = default;
AndroidWrapper::~AndroidWrapper() = default;

void AndroidWrapper::Init(const std::string& key) {
  // The closure holds its own copies of the plugin object and the key. It can therefore run after
  // the caller's string is gone or after this wrapper has been replaced. The other queued
  // operations follow the same pattern.
  OnMainThread([obj = m_javaAdManagerObj, key] { obj.Init(key); });
}

void AndroidWrapper::LoadInterstitial(const std::string& key) {
  OnMainThread([obj = m_javaInterstitialAdObj, key] { obj.Load(key); });
}
void AndroidWrapper::ShowInterstitial(const std::string& key) {
  OnMainThread([obj = m_javaInterstitialAdObj, key] { obj.Show(key); });
}
// Bypasses the queue because the caller needs the answer as a return value.
bool AndroidWrapper::IsInterstitialLoaded(const std::string& key) { return m_javaInterstitialAdObj.IsLoaded(key); }

void AndroidWrapper::LoadRewardVideo(const std::string& key) {
  OnMainThread([obj = m_javaRewardVideoAdObj, key] { obj.Load(key); });
}
void AndroidWrapper::ShowRewardVideo(const std::string& key) {
  OnMainThread([obj = m_javaRewardVideoAdObj, key] { obj.Show(key); });
}
bool AndroidWrapper::IsRewardVideoLoaded(const std::string& key) { return m_javaRewardVideoAdObj.IsLoaded(key); }

void AndroidWrapper::LoadNativeBanner(const std::string& key) {
  OnMainThread([obj = m_javaNativeBannerAdObj, key] { obj.Load(key); });
}
void AndroidWrapper::ShowNativeBanner(const std::string& key, AdRect rect) {
  // The layout is worked out here, on the calling thread, so the queued call carries nothing but
  // texts.
  OnMainThread([obj = m_javaNativeBannerAdObj, key, layout = ToJson(rect)] { obj.Show(key, layout); });
}
bool AndroidWrapper::IsNativeBannerLoaded(const std::string& key) { return m_javaNativeBannerAdObj.IsLoaded(key); }
void AndroidWrapper::HideNativeBanner(const std::string& key) {
  OnMainThread([obj = m_javaAdManagerObj, key] { obj.HideNativeBanner(key); });
}

void AndroidWrapper::LoadBanner(const std::string& key) {
  OnMainThread([obj = m_javaBannerAdObj, key] { obj.Load(key); });
}
void AndroidWrapper::ShowBanner(const std::string& key, AdRect rect) {
  OnMainThread([obj = m_javaBannerAdObj, key, layout = ToJson(rect)] { obj.Show(key, layout); });
}
bool AndroidWrapper::IsBannerLoaded(const std::string& key) { return m_javaBannerAdObj.IsLoaded(key); }
void AndroidWrapper::HideBanner(const std::string& key) {
  OnMainThread([obj = m_javaBannerAdObj, key] { obj.Hide(key); });
}

void AndroidWrapper::LoadNativeFull(const std::string& key) {
  OnMainThread([obj = m_javaNativeVideoAdObj, key] { obj.Load(key); });
}
void AndroidWrapper::ShowNativeFull(const std::string& key) {
  // This format takes no rectangle; the key and the layout type travel as one text joined by "|".
  OnMainThread([obj = m_javaNativeVideoAdObj, key] { obj.Show(key + "|" + ADDefine::FULL_LAYOUT_TYPE); });
}
bool AndroidWrapper::IsNativeFullLoaded(const std::string& key) { return m_javaNativeVideoAdObj.IsLoaded(key); }
void AndroidWrapper::HideNativeFull(const std::string& key) {
  OnMainThread([obj = m_javaAdManagerObj, key] { obj.HideNativeFull(key); });
}
void AndroidWrapper::SetMaxNativeFullClick(int value) {
  // Queued like Load and Show, so it takes its turn after calls posted earlier.
  OnMainThread([obj = m_javaNativeVideoAdObj, value] { obj.SetMaxClickCnt(value); });
}

void AndroidWrapper::LoadNativeCard(const std::string& key) {
  OnMainThread([obj = m_javaNativeCardAdObj, key] { obj.Load(key); });
}
void AndroidWrapper::ShowNativeCard(const std::string& key, AdRect rect) {
  OnMainThread([obj = m_javaNativeCardAdObj, key, layout = ToJson(rect)] { obj.Show(key, layout); });
}
bool AndroidWrapper::IsNativeCardLoaded(const std::string& key) { return m_javaNativeCardAdObj.IsLoaded(key); }
void AndroidWrapper::HideNativeCard(const std::string& key) {
  OnMainThread([obj = m_javaAdManagerObj, key] { obj.HideNativeCard(key); });
}

// The numbers are written as JSON strings, in the order they are set here. A rectangle of 10.5,
// 11.5, 300, 50 gives posX "10", posY "12", sizeX "300" and sizeY "50".
std::string AndroidWrapper::ToJson(AdRect rect) {
  nlohmann::ordered_json layout;
  layout["posX"] = std::to_string(RoundHalfEven(rect.x));
  layout["posY"] = std::to_string(RoundHalfEven(rect.y));
  layout["sizeX"] = std::to_string(RoundHalfEven(rect.width));
  layout["sizeY"] = std::to_string(RoundHalfEven(rect.height));
  return layout.dump();
}
