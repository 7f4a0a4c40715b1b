#pragma once
// RemoteConfig: the operator's tunable settings (ads, the cash feature, battle timing) from
// the remote settings file, with built-in defaults. Every member of the file is optional; an
// absent one keeps its default. Instance() is the current settings, the defaults until Init
// replaces them as a whole.

#include <memory>
#include <string>

#include "analytics/BattleConfig.h"
#include "analytics/TavikConfig.h"
#include "util/Singleton.h"

class RemoteConfig : public Singleton<RemoteConfig> {
public:
  RemoteConfig() = default;

  float APP_RESUME_TIME_AD = 5;
  bool isEnableH5 = false;
  bool isEnableRP = true;
  int intAdTimeDt = 180;
  int levelLimitFinishLevelRed = 50;
  // Absent until the file gives one or TavikConfig::inst / BattleConfig::inst first asks.
  std::shared_ptr<TavikConfig> tavikConfig;
  std::shared_ptr<BattleConfig> battleConfig;

  // Read to choose between a login and a new download of the file; nothing sets it.
  bool isInited = false;

  // Installs the settings of the file's text: an empty text gives the defaults; a text that
  // is not such a JSON object is logged and reported, and the defaults are installed.
  // Whether the text was read.
  static bool Init(const std::string& json);
};
