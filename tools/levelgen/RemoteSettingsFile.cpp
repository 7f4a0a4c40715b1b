/*
 * Builds the default remote settings as one JSON object, made afresh on each call, which
 * BuildContent writes into the server folder. The ordered type keeps members in the order they are
 * assigned here.
 */
#include "levelgen/RemoteSettingsFile.h"

namespace levelgen {

nlohmann::ordered_json DefaultRemoteSettings() {
  nlohmann::ordered_json tavik;
  tavik["ControlStep1Lv"] = 96;
  tavik["ControlStep1Value"] = 0.2;
  tavik["ControlStep2Lv"] = 98;
  tavik["ControlStep2Value"] = 0.1;
  tavik["ControlStep3Lv"] = 99;
  tavik["ControlStep3Value"] = 0.05;
  tavik["ActiveNotice"] = true;
  tavik["RedPackMinValue"] = 100;
  tavik["RedPackMaxValue"] = 100;
  nlohmann::ordered_json battle;
  battle["changeGroupTimeDt"] = 1200000;
  battle["HEART_DT_MIN"] = 540;
  battle["HEART_DT_MAX"] = 660;
  nlohmann::ordered_json settings;
  settings["APP_RESUME_TIME_AD"] = 5;
  settings["isEnableH5"] = false;
  settings["isEnableRP"] = true;
  settings["intAdTimeDt"] = 180;
  settings["levelLimitFinishLevelRed"] = 50;
  // Assignment copies the nested objects, so both must be complete by this point.
  settings["tavikConfig"] = tavik;
  settings["battleConfig"] = battle;
  return settings;
}

}  // namespace levelgen
