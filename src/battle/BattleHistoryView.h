#pragma once
// BattleHistoryView: the player's successful fights, asked for at each entry; its count
// reads "LB_BATTLE_SUCCESS_CNT" with the service's total.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleRows.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "ui/BaseView.h"

class BattleHistoryView : public BaseView {
public:
  engine::Ref<engine::Text> historyTxt;
  std::string historyItem = "View/Battle/HistoryItem.prefab";  // the row template
  engine::Ref<engine::ScrollRect> recordList;
  std::vector<engine::Ref<HistoryItem>> battleItemList;

  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;
  void SendHistoryCmd(bool isRevenge);
  void OnHistoryInfo(const std::any& obj);
  void RefreshHistory();

  std::string TypeName() const override { return "BattleHistoryView"; }

protected:
  void OnDestroy() override;
};

namespace battle {
void RegisterHistoryView();
}
