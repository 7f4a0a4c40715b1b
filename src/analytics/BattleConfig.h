#pragma once
// BattleConfig: the battle mode's timing, a part of the remote settings. inst() is the
// current settings' part, made with the defaults when the settings file had none.

#include <nlohmann/json_fwd.hpp>

class BattleConfig {
public:
  int changeGroupTimeDt = 1200000;
  int HEART_DT_MIN = 540;
  int HEART_DT_MAX = 660;

  static BattleConfig& inst();
};

// Members absent from the object keep their defaults; a member of the wrong kind throws
// nlohmann::json::exception.
void from_json(const nlohmann::json& j, BattleConfig& config);
