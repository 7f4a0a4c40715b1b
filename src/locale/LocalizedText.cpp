/*
 * Keeps a text key and writes its translation to the label beside it. The key is shown on waking,
 * when it is set and when the language-change message arrives, each time through SetupTextID. The
 * message subscription lasts from Awake to OnDestroy.
 */
#include "locale/LocalizedText.h"
#include <nlohmann/json.hpp>

#include "locale/LangProxy.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/Message.h"
#include "ui/MsgType.h"

namespace UI {

void LocalizedText::SetTextID(const std::string& textID) {
  if (textID.empty()) return;
  _textID = textID;
  SetupTextID(_textID);
}

// Does not keep `textID`, so the next Refresh goes back to the stored key.
void LocalizedText::SetupTextID(const std::string& textID) {
  engine::Text* label = Label();
  LangProxy* lang = LangProxy::Instance();
  if (!label || !lang) return;
  label->SetText(lang->getText(textID, replaces));
}

void LocalizedText::Refresh() { SetupTextID(_textID); }

engine::Text* LocalizedText::Label() {
  if (!_label) _label = engine::Ref<engine::Text>(GetComponent<engine::Text>());
  return _label.get();
}

void LocalizedText::Awake() {
  if (!_textID.empty()) SetupTextID(_textID);
  Message::AddListener(MsgType::CHANGE_LANGUAGE, Message::Listener(this, &LocalizedText::OnChangeLanguage));
  subscribed_ = true;
}

void LocalizedText::OnDestroy() {
  // An object destroyed before it woke has no subscription to remove.
  if (subscribed_)
    Message::RemoveListener(MsgType::CHANGE_LANGUAGE, Message::Listener(this, &LocalizedText::OnChangeLanguage));
  subscribed_ = false;
}

void LocalizedText::OnChangeLanguage(const std::any&) { Refresh(); }

}  // namespace UI

void RegisterLocaleComponents() {
  engine::ComponentRegistry::Register<UI::LocalizedText>(
      "LocalizedText", [](UI::LocalizedText& text, const nlohmann::json& settings, const engine::TemplateReader&) {
        auto it = settings.find("textID");
        if (it == settings.end()) return;
        if (!it->is_string()) throw engine::TemplateError("\"textID\" must be a string");
        // Stored directly rather than through SetTextID, which would try to show it at once; Awake
        // shows it.
        text._textID = it->get<std::string>();
      });
}
