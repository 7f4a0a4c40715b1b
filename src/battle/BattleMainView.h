#pragma once
// BattleMainView: the battle screen. Page 0 lists the opponent group (fight page), page 1
// the players who robbed the player (revenge page); two toggles switch between them. The
// change button asks for a new group and the add button for one more fight, each after a
// rewarded video ("BattleAdd"); the add button waits out the pause after each addition,
// whose rest it shows as "mm:ss". Each request listens once for its reply.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleRows.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "ui/BaseView.h"

class BattleMainView : public BaseView {
public:
  static constexpr const char* VIDEO_PLACE = "BattleAdd";
  static constexpr const char* NO_ADD_TIP = "已无可增加次数";

  std::string battleItem = "View/Battle/BattleItem.prefab";    // the row template of the group
  std::string revengeItem = "View/Battle/RevengeItem.prefab";  // the row template of the revenges
  engine::Ref<engine::Node> battleGroup;
  engine::Ref<engine::Node> historyGroup;
  engine::Ref<engine::Node> btnAddCntTitle;
  engine::Ref<engine::Button> btnChange;
  engine::Ref<engine::Button> btnAddCnt;
  engine::Ref<engine::Button> btnHistory;
  engine::Ref<engine::Toggle> tgBattle;
  engine::Ref<engine::Toggle> tgRevenge;
  engine::Ref<engine::ScrollRect> battleList;
  engine::Ref<engine::ScrollRect> recordList;
  engine::Ref<engine::Text> battleCnt;
  engine::Ref<engine::Text> historyTxt;
  engine::Ref<engine::Text> addTimeTxt;
  std::vector<engine::Ref<BattleItem>> battleItemList;
  std::vector<engine::Ref<RevengeItem>> revengeItemList;
  bool isShowed = false;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;

  void RefreshListUI(int page);
  void SendRefreshCmd(bool isChange);
  void SendHistoryCmd(bool isRevenge);
  void OnBattleInfo(const std::any& obj);
  void OnRevengeInfo(const std::any& obj);
  void onRefreshUI(const std::any& obj);
  void onTomorrowComming(const std::any& obj);
  void RefreshInfo();
  void RefreshUI();
  void RefreshHistory();
  void RefreshAddCnt();

  std::string TypeName() const override { return "BattleMainView"; }

protected:
  void Update() override;
  void OnDestroy() override;

private:
  void OnToggleBattle(bool on);
  void OnToggleRevenge(bool on);
  void OnClickChange();
  void OnClickAddCnt();
};

namespace battle {
void RegisterMainView();
}
