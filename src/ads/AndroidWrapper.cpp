#include "ads/AndroidWrapper.h"

// Not built yet: the native plugin layer (platform/native) is on its way. Until it lands
// every operation does nothing and nothing is ever loaded, so no ad is ever shown.

AndroidWrapper::AndroidWrapper() = default;
AndroidWrapper::~AndroidWrapper() = default;
void AndroidWrapper::Init(const std::string&) {}
void AndroidWrapper::LoadInterstitial(const std::string&) {}
void AndroidWrapper::ShowInterstitial(const std::string&) {}
bool AndroidWrapper::IsInterstitialLoaded(const std::string&) { return false; }
void AndroidWrapper::LoadRewardVideo(const std::string&) {}
void AndroidWrapper::ShowRewardVideo(const std::string&) {}
bool AndroidWrapper::IsRewardVideoLoaded(const std::string&) { return false; }
void AndroidWrapper::LoadNativeBanner(const std::string&) {}
void AndroidWrapper::ShowNativeBanner(const std::string&, AdRect) {}
bool AndroidWrapper::IsNativeBannerLoaded(const std::string&) { return false; }
void AndroidWrapper::HideNativeBanner(const std::string&) {}
void AndroidWrapper::LoadBanner(const std::string&) {}
void AndroidWrapper::ShowBanner(const std::string&, AdRect) {}
bool AndroidWrapper::IsBannerLoaded(const std::string&) { return false; }
void AndroidWrapper::HideBanner(const std::string&) {}
void AndroidWrapper::LoadNativeFull(const std::string&) {}
void AndroidWrapper::ShowNativeFull(const std::string&) {}
bool AndroidWrapper::IsNativeFullLoaded(const std::string&) { return false; }
void AndroidWrapper::HideNativeFull(const std::string&) {}
void AndroidWrapper::SetMaxNativeFullClick(int) {}
void AndroidWrapper::LoadNativeCard(const std::string&) {}
void AndroidWrapper::ShowNativeCard(const std::string&, AdRect) {}
bool AndroidWrapper::IsNativeCardLoaded(const std::string&) { return false; }
void AndroidWrapper::HideNativeCard(const std::string&) {}
std::string AndroidWrapper::ToJson(AdRect) { return "{}"; }
