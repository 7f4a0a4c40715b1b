/*
 * Turns the release of one key into a click on a button, and registers that component together
 * with its template settings. Awake settles which button is used, OnEnable stamps the current
 * frame, and Update checks that stamp before it fires the click.
 */
#include "ui/ClickEventBinding.h"
#include <nlohmann/json.hpp>

#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

void ClickEventBinding::Awake() {
  // A button that is already set is kept; the one on this node is only the fallback.
  if (!keyButton) keyButton = GetComponent<engine::Button>();
}

void ClickEventBinding::OnEnable() { enabledFrame_ = engine::Time::frameCount(); }

void ClickEventBinding::Update() {
  if (!engine::Input::GetKeyUp(keyCode) || engine::Time::frameCount() == enabledFrame_) return;
  engine::Button* button = keyButton.get();
  if (button && button->IsInteractable()) button->onClick.Invoke();
}

void RegisterClickEventBinding() {
  engine::ComponentRegistry::Register<ClickEventBinding>(
      "ClickEventBinding",
      [](ClickEventBinding& binding, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        for (const auto& [key, value] : settings.items()) {
          if (key == "keyCode") {
            if (!value.is_number_integer()) throw engine::TemplateError("keyCode: expected a key number");
            binding.keyCode = static_cast<engine::KeyCode>(value.get<int>());
          } else if (key == "keyButton") {
            if (!value.is_string()) throw engine::TemplateError("keyButton: expected a node path");
            // The callback holds a reference to the binding, so the component must still be alive
            // when the reader calls it.
            reader.BindNode(value.get<std::string>(), [&binding](engine::Node* node) {
              auto* button = node->GetComponent<engine::Button>();
              if (!button) throw engine::TemplateError("keyButton: no Button on that node");
              binding.keyButton = button;
            });
          } else {
            throw engine::TemplateError("unknown setting \"" + key + "\"");
          }
        }
      });
}
