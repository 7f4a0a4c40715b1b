/*
 * Fills the list rows and opens fights from them. SetInfo copies an entry into the row and sets
 * its texts and visible parts; the click handler added in Awake later passes that copy to the game
 * screen. RegisterRowComponents ties each row type to the template settings that bind its texts
 * and button.
 */
#include "battle/BattleRows.h"

#include <cstdio>

#include "battle/BattleBaseContext.h"
#include "battle/BattleDefine.h"
#include "battle/BattleManager.h"
#include "battle/BattleService.h"
#include "platform/core/Clock.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "ui/UIComponents.h"

namespace {

// A reference that no longer leads to a text is skipped, so a row without that part can still be
// filled.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (auto* t = text.get()) t->SetText(value);
}

void ShowNode(engine::Component* c, bool show) {
  if (c) c->node()->SetActive(show);
}

// The name and the field reader are captured by value because the registered function runs long
// after this call has returned.
template <class T>
void RegisterRow(const std::string& name, std::function<void(T&, engine::SettingsReader&)> fields) {
  engine::ComponentRegistry::Register<T>(
      name, [name, fields](T& row, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read(name, settings, reader);
        fields(row, read);
        read.Finish();
      });
}

}  // namespace

// The handler is added here and not in SetInfo, which runs again for each refill and would pile up
// handlers. It reads netInfo at the time of the click, so a reused row opens the entry it shows
// now. With no fights left the player gets the tip and no screen opens.
void BattleItem::Awake() {
  if (auto* b = btnBattle.get())
    b->onClick.Add([this] {
      if (BattleManager::GetSingleton().HasBattleCnt(true)) BattleGameContext::Push(netInfo);
    });
}

void BattleItem::SetInfo(const BattleUserInfo& info) {
  netInfo = info;
  SetText(txtMoney, battle::service::MoneyString(info.total, true));
  SetText(txtName, info.name);
  // Button and result text exclude each other. The result is written even before the fight, but
  // stays hidden until hasBattle is set, so it does not give the outcome away.
  ShowNode(btnBattle.get(), !info.hasBattle);
  ShowNode(txtBtnBattle.get(), info.hasBattle);
  SetText(txtBtnBattle, info.result == 1 ? "抢夺成功" : "抢夺失败");
}

void RevengeItem::Awake() {
  if (auto* b = btnBattle.get())
    b->onClick.Add([this] {
      if (BattleManager::GetSingleton().HasBattleCnt(true)) BattleGameContext::Push(netInfo);
    });
}

void RevengeItem::SetInfo(const HistoryUserInfo& info) {
  netInfo = info;
  // An entry is closed by its type, which RequestRevengePlayer sets after a win and a loss alike;
  // backResult only picks the text.
  const bool open = info.type != BattleDefine::TYPE_FIGHT_BACK;
  // Widened to 64 bits before the sign change, as the lowest 32-bit value has no positive
  // counterpart.
  SetText(txtMoney, battle::service::MoneyString(-static_cast<std::int64_t>(info.credit), true));
  SetText(txtName, info.name);
  SetText(txtTime, battle::LocalTimeText(info.time));
  if (auto* b = btnBattle.get()) b->SetInteractable(open);
  ShowNode(btnBattle.get(), open);
  ShowNode(txtBtnBattle.get(), !open);
  SetText(txtBtnBattle, info.backResult == 1 ? "已抢回" : "抢夺失败");
}

void HistoryItem::SetInfo(const HistoryUserInfo& info) {
  netInfo = info;
  // Holds fights the player won, so the amount gets a plus sign, where RevengeItem shows a
  // negative one.
  SetText(txtMoney, "+" + battle::service::MoneyString(info.credit, true));
  SetText(txtName, info.name);
  SetText(txtTime, battle::LocalTimeText(info.time));
}

namespace battle {

std::string LocalTimeText(std::int64_t utcMs) {
  // The offset is taken for the moment of the entry, not for now, so a change to or from summer
  // time does not shift old entries. It comes in seconds: 28800 adds 28,800,000 ms, and midnight
  // UTC shows as 08:00:00.
  const engine::DateTime local{utcMs + engine::Clock::LocalOffsetSecondsAt(utcMs) * 1000, engine::DateTimeKind::Local};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.Year(), local.Month(), local.Day(),
                local.Hour(), local.Minute(), local.Second());
  return text;
}

// The quoted names are the keys in the template settings; renaming one here means changing the
// templates too.
void RegisterRowComponents() {
  RegisterRow<BattleItem>("BattleItem", [](BattleItem& row, engine::SettingsReader& read) {
    BindField(read, "txtMoney", "Text", row.txtMoney);
    BindField(read, "txtName", "Text", row.txtName);
    BindField(read, "txtBtnBattle", "Text", row.txtBtnBattle);
    BindField(read, "btnBattle", "Button", row.btnBattle);
  });
  RegisterRow<RevengeItem>("RevengeItem", [](RevengeItem& row, engine::SettingsReader& read) {
    BindField(read, "txtMoney", "Text", row.txtMoney);
    BindField(read, "txtName", "Text", row.txtName);
    BindField(read, "txtTime", "Text", row.txtTime);
    BindField(read, "txtBtnBattle", "Text", row.txtBtnBattle);
    BindField(read, "btnBattle", "Button", row.btnBattle);
  });
  RegisterRow<HistoryItem>("HistoryItem", [](HistoryItem& row, engine::SettingsReader& read) {
    BindField(read, "txtMoney", "Text", row.txtMoney);
    BindField(read, "txtName", "Text", row.txtName);
    BindField(read, "txtTime", "Text", row.txtTime);
  });
}

}  // namespace battle
