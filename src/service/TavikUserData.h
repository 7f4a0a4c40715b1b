#pragma once
// TavikUserData: the player's cash account as the service last told it, stored as one JSON
// text under "KEY_TAVIKUSERINFO" (member names as below). Money in hundredths of a yuan.
// The token and the withdrawal details (alipay, phoneNumber, name) are personal: they are
// stored but never logged.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "service/TavikRecords.h"

class TavikUserData {
public:
  static constexpr const char* kStoreKey = "KEY_TAVIKUSERINFO";

  bool hasUnopenReward = false;
  std::string token;
  int totalCash = 0;
  int curRewardCash = 0;  // the red packet being opened; 0 after every load
  int status = 0;         // BaseConfig codes
  int redrawCash = 0;     // the withdrawal amount
  std::string hintText;
  std::string alipay;
  std::string phoneNumber;
  std::string name;

  // The stored account, none when nothing is stored. A stored text that does not read is
  // kept aside under "KEY_TAVIKUSERINFO.bad" (logged) and reads as none. Sets
  // curRewardCash to 0 and UserSetting's token to the stored one.
  static std::unique_ptr<TavikUserData> ReadData();
  void SaveData() const;

  // token, totalCash = total, status, redrawCash = redraw; saves.
  void SetAccount(const UserAccountSettings& account);
  // totalCash = total, curRewardCash = credit, status, hintText = text; saves.
  void SetRewardRes(const BaseResponseInfo& reply);
  // totalCash += curRewardCash; saves.
  void SaveReward();
  void SetRedrawInfo(const std::string& alipay, const std::string& phoneNumber, const std::string& name);

  // Two decimals and "元".
  std::string GetTotalCashStr() const;
  std::string GetCurRewardStr() const;
};

void to_json(nlohmann::json& j, const TavikUserData& d);
void from_json(const nlohmann::json& j, TavikUserData& d);
