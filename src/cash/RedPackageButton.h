#pragma once
// RedPackageButton: the red packet button of the game, home, level-complete and daily
// screens. It shows the balance; while a packet waits it animates (img1 and the animator's
// "isPlay", state "Play") instead of showing the balance (img2, state "Idle"). A click asks
// RedPacketManager: an animating button opens the waiting packet, a quiet one the wallet.
//
// Every field is optional: a bare node with the component takes the Button on its own node
// (adding one when there is none). The finished look is the template
// "View/RedPackage/RedPackageButton.prefab", nested into a screen's template by reference.

#include <string>

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

class RedPackageButton : public engine::Component {
public:
  static constexpr const char* TEMPLATE = "View/RedPackage/RedPackageButton.prefab";

  engine::Ref<engine::Text> txt;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> btn;
  engine::Ref<engine::Node> img1;
  engine::Ref<engine::Node> img2;
  bool isCanOpen = false;

  void SetAnim(bool value);
  void SetText(const std::string& text);
  void OnClick();

  std::string TypeName() const override { return "RedPackageButton"; }

protected:
  void Awake() override;
  void OnDestroy() override;
};

// The component type "RedPackageButton" with its fields txt, anim, btn, img1, img2 (node
// paths); registering twice keeps the first.
void RegisterRedPackageButton();
