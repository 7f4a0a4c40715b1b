/*
 * Keeps a label's colour in step with a toggle and a button's sprite in step with its enabled
 * state. The label is driven by the toggle's event, subscribed while the component is enabled; the
 * button changes only when SetButtonEnable is called.
 */
#include "ui/SwitchWidgets.h"

#include "platform/core/Delegate.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/WidgetSettings.h"

void ToggleTextColor::OnEnable() {
  if (!toggle) toggle = GetComponent<engine::Toggle>();
  if (!text) text = GetComponent<engine::Text>();
  if (!toggle) return;
  // Remembers which toggle was subscribed to, so OnDisable unsubscribes from that one even if the
  // public toggle field is changed in between.
  listened_ = toggle;
  toggle->onValueChanged.Add(engine::Delegate<void(bool)>(this, &ToggleTextColor::OnToggleChanged));
  // The event reports changes only, so the colour for the current state has to be applied once by
  // hand.
  OnToggleChanged(toggle->isOn());
}

void ToggleTextColor::OnDisable() {
  // Empty when OnEnable found no toggle or the toggle is gone; there is then nothing to remove.
  if (engine::Toggle* listened = listened_.get())
    listened->onValueChanged.Remove(engine::Delegate<void(bool)>(this, &ToggleTextColor::OnToggleChanged));
  listened_.reset();
}

void ToggleTextColor::OnToggleChanged(bool isOn) {
  if (text) text->SetColor(isOn ? selectedColor : normalColor);
}

void ButtonSwitchSprite::SetButtonEnable(bool enable) {
  // Button and Image are handled separately, so a node with just one of them still gets its half
  // of the change.
  if (auto* button = GetComponent<engine::Button>()) button->SetInteractable(enable);
  if (auto* image = GetComponent<engine::Image>()) image->SetSprite(enable ? spriteOn : spriteOff);
}

void RegisterSwitchWidgets() {
  engine::ComponentRegistry::Register<ToggleTextColor>(
      "ToggleTextColor",
      [](ToggleTextColor& widget, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("ToggleTextColor", settings, reader);
        read.BindComponent<engine::Toggle>("toggle", "Toggle", [&widget](engine::Toggle* t) { widget.toggle = t; });
        read.BindComponent<engine::Text>("text", "Text", [&widget](engine::Text* t) { widget.text = t; });
        // A colour absent from the template keeps the white default.
        if (auto color = read.ColorValue("normalColor")) widget.normalColor = *color;
        if (auto color = read.ColorValue("selectedColor")) widget.selectedColor = *color;
        read.Finish();
      });
  engine::ComponentRegistry::Register<ButtonSwitchSprite>(
      "ButtonSwitchSprite",
      [](ButtonSwitchSprite& widget, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("ButtonSwitchSprite", settings, reader);
        if (auto sprite = read.SpriteValue("spriteOn")) widget.spriteOn = sprite;
        if (auto sprite = read.SpriteValue("spriteOff")) widget.spriteOff = sprite;
        read.Finish();
      });
}
