/*
 * Shows the list of fights in two passes: what BattleManager already holds is drawn at entry, and
 * drawn again when the reply to the new request arrives. Both passes read battleHistorys from the
 * manager; the message's payload is only tested, not displayed. The reply listener is dropped at
 * the reply, at exit or at destruction, whichever comes first.
 */
#include "battle/BattleHistoryView.h"

#include "battle/BattleManager.h"
#include "battle/BattlePayload.h"
#include "battle/BattleRowList.h"
#include "battle/BattleService.h"
#include "locale/LangProxy.h"
#include "ui/Message.h"
#include "ui/UIComponents.h"

namespace {
using battle::service::Op;
}

void BattleHistoryView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  BaseView::OnEnter(context);
  SetActive(true);
  RefreshHistory();
  SendHistoryCmd(false);
}

void BattleHistoryView::OnExit(const std::shared_ptr<BaseContext>& context) {
  BaseView::OnExit(context);
  SetActive(false);
  Message::RemoveListener(Op::BATTLE_HISTORY, Message::Listener(this, &BattleHistoryView::OnHistoryInfo));
}

void BattleHistoryView::OnDestroy() {
  // Covers a view destroyed while still waiting: the listener is bound to this object and must not
  // outlive it.
  Message::RemoveListener(Op::BATTLE_HISTORY, Message::Listener(this, &BattleHistoryView::OnHistoryInfo));
}

void BattleHistoryView::SendHistoryCmd(bool isRevenge) {
  BattleManager::GetSingleton().RequestHistory(isRevenge);
  if (isRevenge) return;  // the revenge list is the main screen's
  // Removing before adding keeps a repeated request from registering the listener twice.
  Message::RemoveListener(Op::BATTLE_HISTORY, Message::Listener(this, &BattleHistoryView::OnHistoryInfo));
  Message::AddListener(Op::BATTLE_HISTORY, Message::Listener(this, &BattleHistoryView::OnHistoryInfo));
}

void BattleHistoryView::OnHistoryInfo(const std::any& obj) {
  if (battle::PayloadAs<HistoryInfos>(obj)) RefreshHistory();
  // Runs for a payload of another type too, so such a reply leaves the rows alone but still ends
  // the wait.
  Message::RemoveListener(Op::BATTLE_HISTORY, Message::Listener(this, &BattleHistoryView::OnHistoryInfo));
}

void BattleHistoryView::RefreshHistory() {
  const auto& history = BattleManager::GetSingleton().battleHistorys;
  if (!history) return;
  if (auto* t = historyTxt.get())
    t->SetText(LangProxy::Instance()->getText("LB_BATTLE_SUCCESS_CNT", {{"cnt1", std::to_string(history->totalBattle)}}));
  battle::FillRows(battleItemList, history->list, recordList.get(), historyItem);
}

namespace battle {

void RegisterHistoryView() {
  RegisterViewComponent<BattleHistoryView>("BattleHistoryView", [](BattleHistoryView& view, engine::SettingsReader& read) {
    BindField(read, "historyTxt", "Text", view.historyTxt);
    // Without this setting the template path from the header stays.
    if (auto path = read.String("historyItem")) view.historyItem = *path;
    BindField(read, "recordList", "ScrollRect", view.recordList);
  });
}

}  // namespace battle
