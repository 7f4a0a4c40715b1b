/*
 * Routes the rewarded-video calls through one shared, replaceable set of functions. The static
 * calls look that set up each time, so an Install or Reset takes effect from the next call on. The
 * set starts out bound to AdTool, and a host reset binds it there again.
 */
#include "cash/RedPacketVideo.h"

#include <utility>

#include "ads/AdTool.h"
#include "platform/core/Host.h"

namespace {

RedPacketVideo AdToolVideo() {
  RedPacketVideo video;
  video.isRewardAvaiable = [](bool isTip) { return AdTool::inst().IsRewardAvaiable(isTip); };
  video.requestReward = [](const std::string& source) { AdTool::inst().RequestReward(source); };
  video.showVideo = [](const std::string& source, RedPacketVideo::Callback onReward,
                       RedPacketVideo::Callback onClosedOrFail, RedPacketVideo::Callback onFailed, bool isResume) {
    // The empty braces fill a callback position of AdTool::ShowVideo that RedPacketVideo does not
    // offer.
    return AdTool::inst().ShowVideo(source, std::move(onReward), std::move(onClosedOrFail), {}, std::move(onFailed),
                                    isResume);
  };
  return video;
}

// A host reset goes back to AdTool.
struct ResetHook {
  ResetHook() {
    engine::OnHostReset([] { RedPacketVideo::Reset(); });
  }
} resetHook;

}  // namespace

RedPacketVideo& RedPacketVideo::Current() {
  // Built on first use, so it is ready even when another file's static initialisation calls it.
  static RedPacketVideo current = AdToolVideo();
  return current;
}

void RedPacketVideo::Install(RedPacketVideo video) {
  RedPacketVideo& current = Current();
  // Merges into the current set: installing only showVideo leaves the other two as they were,
  // including ones from an earlier Install.
  if (video.isRewardAvaiable) current.isRewardAvaiable = std::move(video.isRewardAvaiable);
  if (video.requestReward) current.requestReward = std::move(video.requestReward);
  if (video.showVideo) current.showVideo = std::move(video.showVideo);
}

void RedPacketVideo::Reset() { Current() = AdToolVideo(); }

bool RedPacketVideo::IsRewardAvaiable(bool isTip) { return Current().isRewardAvaiable(isTip); }

void RedPacketVideo::RequestReward(const std::string& source) { Current().requestReward(source); }

bool RedPacketVideo::ShowVideo(const std::string& source, Callback onReward, Callback onClosedOrFail,
                               Callback onFailed, bool isResume) {
  return Current().showVideo(source, std::move(onReward), std::move(onClosedOrFail), std::move(onFailed), isResume);
}
