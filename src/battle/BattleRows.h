#pragma once
// The rows of the battle lists: an opponent of the group (BattleItem), somebody who robbed
// the player (RevengeItem) and one of the player's successful fights (HistoryItem). A row is
// filled by SetInfo with a copy of its entry; rows are reused, never destroyed.

#include <cstdint>
#include <string>

#include "battle/BattleRecords.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

class BattleItem : public engine::Component {
public:
  engine::Ref<engine::Text> txtMoney;
  engine::Ref<engine::Text> txtName;
  engine::Ref<engine::Text> txtBtnBattle;
  engine::Ref<engine::Button> btnBattle;
  BattleUserInfo netInfo;

  // The opponent's balance and name; the fight button until the fight, then its result.
  void SetInfo(const BattleUserInfo& info);
  std::string TypeName() const override { return "BattleItem"; }

protected:
  void Awake() override;
};

class RevengeItem : public engine::Component {
public:
  engine::Ref<engine::Text> txtMoney;
  engine::Ref<engine::Text> txtName;
  engine::Ref<engine::Text> txtTime;
  engine::Ref<engine::Text> txtBtnBattle;
  engine::Ref<engine::Button> btnBattle;
  HistoryUserInfo netInfo;

  // The amount lost (negative), the robber, the time; the revenge button until fought back.
  void SetInfo(const HistoryUserInfo& info);
  std::string TypeName() const override { return "RevengeItem"; }

protected:
  void Awake() override;
};

class HistoryItem : public engine::Component {
public:
  engine::Ref<engine::Text> txtMoney;
  engine::Ref<engine::Text> txtName;
  engine::Ref<engine::Text> txtTime;
  HistoryUserInfo netInfo;

  void SetInfo(const HistoryUserInfo& info);
  std::string TypeName() const override { return "HistoryItem"; }
};

namespace battle {
// UTC milliseconds as the device's local "yyyy-MM-dd HH:mm:ss".
std::string LocalTimeText(std::int64_t utcMs);
// Registers the three row types for templates.
void RegisterRowComponents();
}  // namespace battle
