/*
 * Answers each request for an application key or placement id with a new lookup in the settings,
 * all through one helper. Nothing is cached here, so a changed setting shows at the next call, but
 * a caller that stores the result, as AdManager's Reward and Banner do, keeps the old id.
 */
#include "ads/ADDefine.h"

#include "platform/io/Settings.h"

namespace {

std::string setting(const char* key) { return engine::Settings::GetString(key); }

}  // namespace

std::string ADDefine::AD_APPKEY() { return setting(kAdAppKeySetting); }
std::string ADDefine::AD_APPID() { return setting(kAdAppIdSetting); }
std::string ADDefine::AD_UNIT_INT_NORMAL() { return setting(kAdUnitIntSetting); }
std::string ADDefine::AD_UNIT_INT_RESUME() { return setting(kAdUnitIntSetting); }
std::string ADDefine::AD_UNIT_REWARD() { return setting(kAdUnitRewardSetting); }
std::string ADDefine::AD_UNIT_BANNER() { return setting(kAdUnitBannerSetting); }
std::string ADDefine::AD_UNIT_SPLASH() { return setting(kAdUnitSplashSetting); }
std::string ADDefine::UMENG_APPKEY() { return setting(kUmengAppKeySetting); }
std::string ADDefine::REYUN_APPKEY() { return setting(kReyunAppKeySetting); }
std::string ADDefine::TKDATA_APPID() { return setting(kTkDataAppIdSetting); }
