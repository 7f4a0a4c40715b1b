#include "play/GameScreens.h"

#include <functional>
#include <set>
#include <string>

#include "cash/RedPackageButton.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/widgets/WidgetSettings.h"
#include "play/GameEnterAnimState.h"
#include "play/GameView.h"
#include "play/HintButton.h"
#include "play/LevelCompleteView.h"
#include "play/PauseView.h"
#include "play/TimesUpView.h"
#include "ui/UIComponents.h"

namespace {

// The settings every view takes from the view stack; the rest are the screen's own.
const std::set<std::string>& BaseViewKeys() {
  static const std::set<std::string> keys{"nativeAdType", "adParent", "maskBtn", "closeBtn"};
  return keys;
}

template <class T>
using FieldReader = std::function<void(T&, engine::SettingsReader&)>;

template <class T>
void RegisterScreen(const std::string& name, FieldReader<T> fields) {
  engine::ComponentRegistry::Register<T>(
      name, [name, fields](T& view, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        nlohmann::json base = nlohmann::json::object();
        nlohmann::json own = nlohmann::json::object();
        if (settings.is_object())
          for (const auto& [key, value] : settings.items()) (BaseViewKeys().contains(key) ? base : own)[key] = value;
        ApplyViewSettings(view, base, reader);
        engine::SettingsReader read(name, own, reader);
        if (fields) fields(view, read);
        read.Finish();
      });
}

template <class C>
void ComponentField(engine::SettingsReader& read, const std::string& key, const char* typeName, engine::Ref<C>& field) {
  read.BindComponent<C>(key, typeName, [&field](C* c) { field = c; });
}

void NodeField(engine::SettingsReader& read, const std::string& key, engine::Ref<engine::Node>& field) {
  read.BindNode(key, [&field](engine::Node* n) { field = n; });
}

void ButtonField(engine::SettingsReader& read, const std::string& key, engine::Ref<engine::Button>& field) {
  ComponentField(read, key, "Button", field);
}

void TextField(engine::SettingsReader& read, const std::string& key, engine::Ref<engine::Text>& field) {
  ComponentField(read, key, "Text", field);
}

}  // namespace

void RegisterGameScreens() {
  RegisterRedPackageButton();
  GameEnterAnimState::Register();
  engine::ComponentRegistry::Register<HintButton>(
      "HintButton", [](HintButton& hint, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("HintButton", settings, reader);
        ButtonField(read, "btn", hint.btn);
        NodeField(read, "hintText", hint.hintText);
        NodeField(read, "adIcon", hint.adIcon);
        read.Finish();
      });
  RegisterScreen<GameView>("GameView", [](GameView& view, engine::SettingsReader& read) {
    ButtonField(read, "btnBack", view.btnBack);
    ButtonField(read, "btnHint", view.btnHint);
    ButtonField(read, "btnPause", view.btnPause);
    ComponentField(read, "hint", "HintButton", view.hint);
    NodeField(read, "gameBtns", view.gameBtns);
    TextField(read, "txtTitle", view.txtTitle);
    TextField(read, "txtTime", view.txtTime);
  });
  RegisterScreen<TimesUpView>("TimesUpView", {});
  RegisterScreen<PauseView>("PauseView", [](PauseView& view, engine::SettingsReader& read) {
    ButtonField(read, "btnCenter", view.btnCenter);
    ButtonField(read, "btnOk", view.btnOk);
    ButtonField(read, "btnHome", view.btnHome);  // optional
  });
  RegisterScreen<LevelCompleteView>("LevelCompleteView", [](LevelCompleteView& view, engine::SettingsReader& read) {
    ButtonField(read, "btnNext", view.btnNext);
    ButtonField(read, "btnReStart", view.btnReStart);
    ButtonField(read, "btnAdContinueGame", view.btnAdContinueGame);
    TextField(read, "txtLevelName", view.txtLevelName);
    NodeField(read, "succeedGo", view.succeedGo);
    NodeField(read, "failedGo", view.failedGo);
    ComponentField(read, "overParticle", "ParticleEmitter", view.overParticle);
    ComponentField(read, "redPackageBtn", "RedPackageButton", view.redPackageBtn);
  });
}
