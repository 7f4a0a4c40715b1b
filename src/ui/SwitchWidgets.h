#pragma once
// Two small on/off widgets for templates: a label whose colour follows a toggle, and a button
// that shows one sprite while it can be pressed and another while it cannot.
//
// Template settings: ToggleTextColor "toggle", "text" (node paths), "normalColor",
// "selectedColor" (colours); ButtonSwitchSprite "spriteOn", "spriteOff" (sprites).

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"

// The label shows selectedColor while the toggle is on and normalColor while it is off. Toggle
// and label default to the ones on this node.
class ToggleTextColor : public engine::Component {
public:
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Text> text;
  engine::Color normalColor = engine::Color::White();
  engine::Color selectedColor = engine::Color::White();

  void OnToggleChanged(bool isOn);
  std::string TypeName() const override { return "ToggleTextColor"; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  engine::Ref<engine::Toggle> listened_;
};

// On a node with a Button and an Image.
class ButtonSwitchSprite : public engine::Component {
public:
  std::shared_ptr<engine::Sprite> spriteOn;
  std::shared_ptr<engine::Sprite> spriteOff;

  void SetButtonEnable(bool enable);
  std::string TypeName() const override { return "ButtonSwitchSprite"; }
};

void RegisterSwitchWidgets();
