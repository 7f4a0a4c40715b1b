#include "ads/AdTool.h"

#include "ads/ADDefine.h"
#include "ads/AdManager.h"
#include "platform/core/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "progress/PrefsManager.h"
#include "ui/ContextManager.h"

namespace {

// The flag lives in the save file's bool data. Installs of earlier versions kept it in the
// engine's settings store: that value is taken once (an unlock is never undone), and the
// old key is dropped as soon as the save file holds the flag.
bool ReadAdUnlock() {
  PrefsManager& prefs = PrefsManager::inst();
  bool unlocked = prefs.GetBool(AdTool::AD_UNLOCK_KEY, false);
  if (!engine::PlayerPrefs::HasKey(AdTool::AD_UNLOCK_KEY)) return unlocked;
  unlocked = unlocked || engine::PlayerPrefs::GetInt(AdTool::AD_UNLOCK_KEY, 0) != 0;
  prefs.SetBool(AdTool::AD_UNLOCK_KEY, unlocked);
  if (!prefs.ManualySave()) {
    engine::Log::Warning("AdTool: the ad unlock flag stays in the settings store until the save file can be written");
    return unlocked;
  }
  engine::PlayerPrefs::DeleteKey(AdTool::AD_UNLOCK_KEY);
  engine::PlayerPrefs::Save();
  engine::Log::Info(std::string("AdTool: moved ") + AdTool::AD_UNLOCK_KEY + " from the settings store into the save file");
  return unlocked;
}

}  // namespace

AdTool::AdTool() : isAdUnlock(ReadAdUnlock()) {}

void AdTool::Init() {
  engine::Log::Info("AdTool Init");
  AdManager::Init();
}

void AdTool::RequestDefault(const std::string& source) {
  RequestReward(source);
  RequestBannerDefault(source);
  RequestNative(source);
  RequestNativeBanner(source);
  RequestIntDefault(source);
  RequestAppresume(source);
}

void AdTool::RequestReward(const std::string& source) {
  if (isRewardUnlock && !IsRewardAvaiable(false)) AdManager::Reward::Load(source);
}

void AdTool::RequestBannerDefault(const std::string& source) {
  if (!isAdUnlock || IsBannerAvaiable()) return;
  engine::Log::Info("Banner Request load");
  AdManager::Banner::Load(source);
}

void AdTool::RequestNative(const std::string&) {}

void AdTool::RequestNativeBanner(const std::string&) { engine::Log::Info("RequestNativeBanner 临时关闭原生"); }

void AdTool::RequestIntDefault(const std::string& source) {
  if (!IsNormalAvaiable()) AdManager::Interstitial::Load(ADDefine::AD_UNIT_INT_NORMAL(), source);
}

void AdTool::RequestAppresume(const std::string& source) {
  if (isAdUnlock && !IsAppresumeAvaiable()) AdManager::Interstitial::Load(ADDefine::AD_UNIT_INT_RESUME(), source);
}

void AdTool::SetIsAdUnlock(bool value) {
  isAdUnlock = value;
  PrefsManager::inst().SetBool(AD_UNLOCK_KEY, value);
  PrefsManager::inst().ManualySave();  // kept at once, as the moment it happened is not a save point
}

void AdTool::UnlockAd() {
  if (isAdUnlock) return;
  SetIsAdUnlock(true);
  RequestDefault("FirstUnlock");
}

void AdTool::UnlockRewardAd() {
  if (isRewardUnlock) return;
  isRewardUnlock = true;
  RequestReward("FirstVideoUnlock");
}

bool AdTool::IsBannerAvaiable() const { return AdManager::Banner::IsAvaiable(); }

bool AdTool::IsNormalAvaiable() const { return AdManager::Interstitial::IsAvaiable(ADDefine::AD_UNIT_INT_NORMAL()); }

bool AdTool::IsAppresumeAvaiable() const { return IsNormalAvaiable(); }

bool AdTool::IsRewardAvaiable(bool isTip) const {
  const bool available = AdManager::Reward::IsAvaiable();
  engine::Log::Info(std::string("IsRewardAvaiable:") + (available ? "true" : "false"));
  if (!available && isTip) ContextManager::PushTip(VIDEO_LOADING_TIP);
  return available;
}

void AdTool::ShowIntAd(const std::string& tipPos, std::function<void()> onCloseCallBack,
                       std::function<void()> onShowCallBack) {
  (void)tipPos;
  (void)onShowCallBack;
  engine::Log::Info("Int Show");
  // No interstitial is ever loaded, so the flow continues at once.
  if (onCloseCallBack) onCloseCallBack();
}

void AdTool::ShowAppresume() {
  engine::Log::Info("IntPause ShowAppresume");
  // Only a loaded interstitial could be shown; none ever is.
}

bool AdTool::ShowVideo(const std::string& source, std::function<void()>, std::function<void()>,
                       std::function<void()>, std::function<void()>, bool) {
  engine::Log::Info("RewardVideo Show");
  if (!isRewardUnlock || !IsRewardAvaiable(true)) return false;
  // A video is only ever available once an ad network is built in.
  engine::Log::Warning("RewardVideo Show: no ad network to show " + source);
  return false;
}
