#pragma once
// Built-in settings shared by the game flow and the ads facade.

class LocalGlobalSetting {
public:
  // Completing a level with at least this uId switches banners and interstitials on.
  static constexpr int UNLOCK_AD_LEVEL = 3;
  // How many levels before the end of a picture group the next group's resources are fetched.
  static constexpr int AUTO_LOAD_LEVEL_RES_LEVEL_DT = 5;
};
