#pragma once
// RedBattleButton: the entry to battle mode placed on other screens. It shows (scale 1)
// while red packets work and the tutorial is finished, else it is hidden (scale 0); a click
// opens the battle screen on the fight page once the service account is logged in.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"

class RedBattleButton : public engine::Component {
public:
  engine::Ref<engine::Button> btn;

  // Whether the button is shown now.
  static bool ShouldShow();
  void OnClick();

  std::string TypeName() const override { return "RedBattleButton"; }

protected:
  void Awake() override;
  void Update() override;
};

namespace battle {
void RegisterBattleButton();
}
