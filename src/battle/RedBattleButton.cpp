#include "battle/RedBattleButton.h"

#include "battle/BattleBaseContext.h"
#include "battle/BattleService.h"
#include "cash/RedPacketManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "progress/GameData.h"
#include "ui/UIComponents.h"

bool RedBattleButton::ShouldShow() {
  return RedPacketManager::GetSingleton().IsRedPacketWorking() && GameData::Instance().HasFinishTutorial();
}

void RedBattleButton::Awake() {
  if (!btn) btn = node()->GetComponent<engine::Button>();
  if (auto* b = btn.get()) b->onClick.Add([this] { OnClick(); });
}

void RedBattleButton::Update() {
  const float scale = ShouldShow() ? 1.0f : 0.0f;
  node()->rect().SetLocalScale({scale, scale});
}

void RedBattleButton::OnClick() {
  if (battle::service::IsLogin()) BattleMainContext::Push(0);
}

namespace battle {

void RegisterBattleButton() {
  engine::ComponentRegistry::Register<RedBattleButton>(
      "RedBattleButton", [](RedBattleButton& button, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("RedBattleButton", settings, reader);
        BindField(read, "btn", "Button", button.btn);
        read.Finish();
      });
}

}  // namespace battle
