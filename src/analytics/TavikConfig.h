#pragma once
// TavikConfig: the red packet chances by level and the notice ticker, a part of the remote
// settings. inst() is the current settings' part, made with the defaults when the settings
// file had none.

#include <nlohmann/json_fwd.hpp>

class TavikConfig {
public:
  int ControlStep1Lv = 96;
  double ControlStep1Value = static_cast<double>(0.2f);
  int ControlStep2Lv = 98;
  double ControlStep2Value = static_cast<double>(0.1f);
  int ControlStep3Lv = 99;
  double ControlStep3Value = static_cast<double>(0.05f);
  bool ActiveNotice = true;
  double RedPackMinValue = 100;
  double RedPackMaxValue = 100;

  static TavikConfig& inst();
};

// Members absent from the object keep their defaults; a member of the wrong kind throws
// nlohmann::json::exception.
void from_json(const nlohmann::json& j, TavikConfig& config);
