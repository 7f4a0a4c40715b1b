/*
 * Connects the ad code to the view system and to the automation layer. RegisterAds registers the
 * view components and the view hook, then hands over two functions that run later on request.
 * AdsState gathers the ad state from AdTool, MopubWrapper and AdManager at the moment of a dump,
 * and AppBackground plays a stay in the background by moving the clock between a pause and a
 * resume.
 */
#include "ads/AdsRegistration.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "ads/ADDefine.h"
#include "ads/AdManager.h"
#include "ads/AdSimCommands.h"
#include "ads/AdTool.h"
#include "ads/MopubWrapper.h"
#include "ads/UGUINativeAdRoot.h"
#include "ads/UGUINativeAdUI.h"
#include "ads/VideoADButton.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameLoop.h"
#include "util/Automation.h"

namespace {

nlohmann::json AdsState() {
  nlohmann::json out = nlohmann::json::object();
  // Asked before inst() is used, so a dump taken before AdTool exists holds started=false and no
  // other field.
  if (!AdTool::HasInstance()) {
    out["started"] = false;
    return out;
  }
  AdTool& tool = AdTool::inst();
  out["started"] = AdManager::isInited;
  out["adUnlock"] = tool.IsAdUnlock();
  out["rewardUnlock"] = tool.IsRewardUnlock();
  out["isShowing"] = tool.IsShowing();
  out["bannerShow"] = tool.IsBannerShow();
  // Asked of the bridge directly: the dump logs nothing.
  MopubWrapper& bridge = MopubWrapper::inst();
  out["loaded"] = {{"reward", bridge.IsRewardLoaded(ADDefine::AD_UNIT_REWARD())},
                   {"interstitial", bridge.IsInterstitialLoaded(ADDefine::AD_UNIT_INT_NORMAL())},
                   {"banner", bridge.IsBannerLoaded(ADDefine::AD_UNIT_BANNER())}};
  const auto& impressions = AdManager::Common::inst().impressions;
  auto count = [&impressions](const std::string& unit) {
    // A unit with no entry yet reads as 0 impressions.
    auto it = impressions.find(unit);
    return it == impressions.end() ? 0 : it->second;
  };
  out["impressions"] = {{"reward", count(ADDefine::AD_UNIT_REWARD())},
                        {"interstitial", count(ADDefine::AD_UNIT_INT_NORMAL())},
                        {"banner", count(ADDefine::AD_UNIT_BANNER())}};
  // The bannerArea field is present only while a banner is shown, so a reader of the dump must
  // allow for its absence.
  if (tool.IsBannerShow()) {
    const AdRect& area = AdManager::Banner::inst().lastArea;
    out["bannerArea"] = {area.x, area.y, area.width, area.height};
  }
  return out;
}

// "app_background SECONDS": the app goes to the background, the wall clock moves on by
// that many seconds, and the app comes back.
std::string AppBackground(const std::vector<std::string>& args) {
  if (args.size() != 1) return "app_background takes SECONDS";
  double seconds = 0;
  const std::string& text = args[0];
  // The number must use up the whole text: "1.5" passes, while "5s" stops at the s and is refused.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || seconds < 0 ||
      seconds > 86400)
    return "app_background: SECONDS must be a number from 0 to 86400";
  // The clock moves between the two calls, so whatever reacts to the resume already sees the later
  // time. An argument of 1.5 advances it by 1500 ms.
  engine::FrameLoop::SetApplicationPaused(true);
  engine::Clock::AdvanceMilliseconds(std::llround(seconds * 1000));
  engine::FrameLoop::SetApplicationPaused(false);
  return "";
}

}  // namespace

void RegisterAds() {
  RegisterUGUINativeAdUI();
  RegisterUGUINativeAdRoot();
  RegisterVideoADButton();
  UGUINativeAdRoot::InstallViewHook();
  automation::AddStateSection("ads", AdsState);
  automation::AddCommand("app_background", AppBackground);
  RegisterAdSimCommands();
}
