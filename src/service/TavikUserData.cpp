/*
 * Holds the player's account in memory and mirrors it to the preference store as one JSON text.
 * ReadData rebuilds it at load and hands its token to UserSetting. After that the setters copy the
 * service's replies or the player's withdrawal details into the fields, and each saves at once, so
 * the stored text follows the changes made through them.
 */
#include "service/TavikUserData.h"

#include "platform/io/JsonRead.h"
#include "platform/io/PlayerPrefs.h"
#include "service/TavikTools.h"
#include "service/UserSetting.h"
#include "util/GameUtil.h"
#include "util/JsonField.h"

using nlohmann::json;

void to_json(json& j, const TavikUserData& d) {
  j = json{{"hasUnopenReward", d.hasUnopenReward},
           {"token", d.token},
           {"totalCash", d.totalCash},
           {"curRewardCash", d.curRewardCash},
           {"status", d.status},
           {"redrawCash", d.redrawCash},
           {"hintText", d.hintText},
           {"alipay", d.alipay},
           {"phoneNumber", d.phoneNumber},
           {"name", d.name}};
}

void from_json(const json& j, TavikUserData& d) {
  // A stored array or number has no named fields to read, so it is refused; ReadData catches the
  // throw and treats the text as unreadable.
  if (!j.is_object()) throw json::type_error::create(302, "TavikUserData must be a JSON object", &j);
  util::ReadJsonField(j, "hasUnopenReward", d.hasUnopenReward);
  util::ReadJsonField(j, "token", d.token);
  util::ReadJsonField(j, "totalCash", d.totalCash);
  util::ReadJsonField(j, "curRewardCash", d.curRewardCash);
  util::ReadJsonField(j, "status", d.status);
  util::ReadJsonField(j, "redrawCash", d.redrawCash);
  util::ReadJsonField(j, "hintText", d.hintText);
  util::ReadJsonField(j, "alipay", d.alipay);
  util::ReadJsonField(j, "phoneNumber", d.phoneNumber);
  util::ReadJsonField(j, "name", d.name);
}

std::unique_ptr<TavikUserData> TavikUserData::ReadData() {
  if (!engine::PlayerPrefs::HasKey(kStoreKey)) return nullptr;
  const std::string text = engine::PlayerPrefs::GetString(kStoreKey);
  if (text.empty()) return nullptr;
  auto data = std::make_unique<TavikUserData>();
  try {
    *data = engine::ParseJson(text).get<TavikUserData>();
  } catch (const std::exception& e) {
    // Kept aside, so the next save does not overwrite what may still be recovered by hand.
    GameUtil::LogError(std::string("TavikUserData: the stored account does not read (") + e.what() + "), kept under " +
                       kStoreKey + ".bad");
    // The copy is written before the original is deleted. With the main key gone, the next
    // ReadData reports no account instead of failing on the same text again.
    engine::PlayerPrefs::SetString(std::string(kStoreKey) + ".bad", text);
    engine::PlayerPrefs::DeleteKey(kStoreKey);
    engine::PlayerPrefs::Save();
    return nullptr;
  }
  // With 0 here, a SaveReward that comes before the next reward reply adds nothing, whatever
  // amount was stored.
  data->curRewardCash = 0;
  UserSetting::SetToken(data->token);
  return data;
}

void TavikUserData::SaveData() const {
  engine::PlayerPrefs::SetString(kStoreKey, json(*this).dump());
  engine::PlayerPrefs::Save();
}

// Leaves curRewardCash and hintText alone. The token goes into the account only, not to
// UserSetting.
void TavikUserData::SetAccount(const UserAccountSettings& account) {
  token = account.token;
  totalCash = account.total;
  status = account.status;
  redrawCash = account.redraw;
  SaveData();
}

void TavikUserData::SetRewardRes(const BaseResponseInfo& reply) {
  totalCash = reply.total;
  curRewardCash = reply.credit;
  status = reply.status;
  hintText = reply.text;
  SaveData();
}

// With totalCash 1200 and curRewardCash 50 the total becomes 1250. This is a local sum: the next
// SetAccount or SetRewardRes replaces it with the service's figure.
void TavikUserData::SaveReward() {
  totalCash += curRewardCash;
  SaveData();
}

void TavikUserData::SetRedrawInfo(const std::string& alipayAccount, const std::string& phone,
                                  const std::string& fullName) {
  alipay = alipayAccount;
  phoneNumber = phone;
  name = fullName;
  SaveData();
}

std::string TavikUserData::GetTotalCashStr() const { return TavikTools::GetMoneyString(totalCash, true); }
std::string TavikUserData::GetCurRewardStr() const { return TavikTools::GetMoneyString(curRewardCash, true); }
