/*
 * Connects battle mode to the game at startup: RegisterBattle installs the service and registers
 * the rows, views and button, then adds a state section and a command for automation. Both
 * automation functions look up the manager when they run, so registration may come before the
 * manager exists.
 */
#include "battle/BattleRegistration.h"

#include <string>
#include <vector>

#include "battle/BattleBaseContext.h"
#include "battle/BattleGameView.h"
#include "battle/BattleHistoryView.h"
#include "battle/BattleMainView.h"
#include "battle/BattleManager.h"
#include "battle/BattleRows.h"
#include "battle/BattleService.h"
#include "battle/RedBattleButton.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"
#include "util/Automation.h"

namespace {

// The battle screen's state: the counters, the stored group, the lists and what each
// battle view shows.
nlohmann::json BattleSection() {
  nlohmann::json s;
  // Without a manager only "inited" is present, so readers of the dump must not count on the other
  // keys.
  if (!BattleManager::HasInstance()) {
    s["inited"] = false;
    return s;
  }
  BattleManager& m = BattleManager::GetSingleton();
  const BattleInfo& info = m.UserData();
  s["inited"] = m.isInited;
  s["heart"] = m.startHeartTimeCount;
  s["leftBattleCnt"] = info.leftBattleCnt;
  s["leftAddCnt"] = info.leftAddCnt;
  s["MaxBattleCnt"] = info.MaxBattleCnt;
  s["MaxAddCnt"] = info.MaxAddCnt;
  s["addLeftTime"] = m.GetAddCntLeftTime();
  // Null means that no group is stored, which differs from a group with an empty list; the two
  // lists below follow the same rule.
  s["group"] = info.lastNetInfo ? nlohmann::json(*info.lastNetInfo) : nlohmann::json(nullptr);
  s["revenges"] = m.revengeHistorys ? nlohmann::json(*m.revengeHistorys) : nlohmann::json(nullptr);
  s["history"] = m.battleHistorys ? nlohmann::json(*m.battleHistorys) : nlohmann::json(nullptr);
  s["balance"] = battle::service::TotalCash();
  return s;
}

// "call battle open [page]", "call battle history", "call battle heart": the battle screen,
// the history screen, one heartbeat now.
std::string BattleCommand(const std::vector<std::string>& args) {
  // A text result explains wrong use; the steps that ran return an empty one.
  if (args.empty()) return "battle: open [0|1], history or heart";
  const std::string& what = args[0];
  if (what == "open") {
    // Only "1" selects page 1; a missing or different argument, such as "2", opens page 0.
    const int page = args.size() > 1 && args[1] == "1" ? 1 : 0;
    BattleMainContext::Push(page);
    return "";
  }
  if (what == "history") {
    BattleHistoryContext::Push();
    return "";
  }
  if (what == "heart") {
    // Works without StartHeart, but still needs a service token; a heartbeat that is sent also
    // restarts the interval.
    BattleManager::GetSingleton().SendHeartMsg();
    return "";
  }
  return "battle: unknown step \"" + what + "\" (open [0|1], history or heart)";
}

}  // namespace

void RegisterBattle() {
  battle::service::Install();
  battle::RegisterRowComponents();
  battle::RegisterMainView();
  battle::RegisterGameView();
  battle::RegisterHistoryView();
  battle::RegisterBattleButton();
  automation::AddStateSection("battle", BattleSection);
  automation::AddCommand("battle", BattleCommand);
}
