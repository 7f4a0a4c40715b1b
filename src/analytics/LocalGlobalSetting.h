#pragma once
// Built-in settings shared by the game flow and the ads facade, and a few built-in values the
// game carries but does not read.

#include <string>

#include "config/GameType.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"

class LocalGlobalSetting {
public:
  // Completing a level with at least this uId switches banners and interstitials on.
  static constexpr int UNLOCK_AD_LEVEL = 3;
  // How many levels before the end of a picture group the next group's resources are fetched.
  static constexpr int AUTO_LOAD_LEVEL_RES_LEVEL_DT = 5;

  static inline const std::string RATEUS_URL = "";
  static inline const std::string SHARE_URL = "";
  static inline const std::string FACEBOOK_URL = "";

  // A wait for the end of the current frame (co_await LocalGlobalSetting::Wait1FPS()).
  static engine::EndOfFrame Wait1FPS() { return {}; }
  // -1 until first read, then 1.
  static float AppScaleFactor();
  // "Games/{0}/{1}" with the game kind's name.
  static std::string GetResPath(GameType gameType, const std::string& name);
  // One of the 13 item colours; index 0 for an index out of range.
  static engine::Color GetGameItemColor(int index);
};
