#include "battle/BattleService.h"

#include "battle/BattleManager.h"
#include "battle/BattleRecords.h"
#include "cash/RedPacketManager.h"
#include "service/TavikHandler.h"
#include "service/TavikSDK.h"
#include "service/TavikTools.h"
#include "service/UserSetting.h"

namespace battle::service {

bool HasToken() { return !UserSetting::Token().empty(); }
bool IsLogin() { return TavikSDK::inst().isLogin; }
void Post(Op op, const nlohmann::json& body) { TavikSDK::inst().SendHttpPostJson(op, body); }
std::int32_t TotalCash() { return TavikSDK::inst().UserData().totalCash; }

void SetTotalCash(std::int32_t total) {
  TavikUserData& account = TavikSDK::inst().UserData();
  account.totalCash = total;
  account.SaveData();
}

void ShowBalance(std::int32_t total) {
  RedPacketManager::GetSingleton().OnRedPacketRefreshAmount(MoneyString(total, true));
}

std::string MoneyString(std::int64_t amount, bool hasFloat) { return TavikTools::GetMoneyString(amount, hasFloat); }

void Install() {
  TavikHandler::AddHandler(Op::BATTLE_HEART, [](const std::string&, const std::string& text) {
    TavikHandler::ParseAndPost<BattleHeart>(Op::BATTLE_HEART, text);
  });
  TavikHandler::AddHandler(Op::BATTLE_INFOS, [](const std::string&, const std::string& text) {
    TavikHandler::ParseAndPost<BattleInfos>(Op::BATTLE_INFOS, text);
  });
  TavikHandler::AddHandler(Op::BATTLE_START, [](const std::string&, const std::string& text) {
    TavikHandler::ParseAndPost<BattleResult>(Op::BATTLE_START, text);
  });
  for (Op op : {Op::REVENGE_INFOS, Op::BATTLE_HISTORY})
    TavikHandler::AddHandler(op, [op](const std::string&, const std::string& text) {
      TavikHandler::ParseAndPost<HistoryInfos>(op, TavikHandler::RepairEmptyLists(text));
    });
  TavikSDK::SetInitListener("battle", [] { BattleManager::GetSingleton().Init(); });
}

}  // namespace battle::service
