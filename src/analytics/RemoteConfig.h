#pragma once
// RemoteConfig: the operator's tunable settings (ads, the cash feature, battle timing) with
// their built-in defaults.
//
// Unavailable form: the settings file is never fetched in this build (RemoteHelper has no
// content server), so the current settings are always the defaults below and isInited stays
// false.

#include "util/Singleton.h"

class RemoteConfig : public Singleton<RemoteConfig> {
public:
  float APP_RESUME_TIME_AD = 5;
  bool isEnableH5 = false;
  bool isEnableRP = true;
  int intAdTimeDt = 180;
  int levelLimitFinishLevelRed = 50;

  // The settings file has been applied; never in this build.
  bool isInited = false;
};
