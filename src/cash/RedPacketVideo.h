#pragma once
// RedPacketVideo: the rewarded-video calls of the red packets, which go to AdTool. Tests put
// a stand-in in their place to play the video's callbacks; Reset() goes back to AdTool.

#include <functional>
#include <string>

struct RedPacketVideo {
  using Callback = std::function<void()>;

  std::function<bool(bool isTip)> isRewardAvaiable;
  std::function<void(const std::string& source)> requestReward;
  // As AdTool::ShowVideo: false (no callback called) when no video can be shown.
  std::function<bool(const std::string& source, Callback onReward, Callback onClosedOrFail, Callback onFailed,
                     bool isResume)>
      showVideo;

  static RedPacketVideo& Current();
  // Replaces the calls; an empty member keeps AdTool's.
  static void Install(RedPacketVideo video);
  static void Reset();

  static bool IsRewardAvaiable(bool isTip);
  static void RequestReward(const std::string& source);
  static bool ShowVideo(const std::string& source, Callback onReward, Callback onClosedOrFail, Callback onFailed,
                        bool isResume);
};
