/*
 * Builds the robbery dialog from the localized text and formatted amount; the battle screen is
 * pushed only when the player confirms, not when the notice appears.
 */
#include "battle/BattleNotice.h"

#include "battle/BattleBaseContext.h"
#include "battle/BattleService.h"
#include "locale/LangProxy.h"
#include "ui/DialogContext.h"

namespace battle {

void ShowNotice(const std::string& name, std::int32_t credit) {
  const std::string text =
      LangProxy::Instance()->getText("LB_BATTLE_NOTIFY", {{"name", name}, {"value", service::MoneyString(credit, true)}});
  DialogContext::PushDialog("通知", text, [] { BattleMainContext::Push(0); }, {}, &UIType::BattleNotifyView);
}

}  // namespace battle
