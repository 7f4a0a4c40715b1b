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
void Component(engine::SettingsReader& read, const std::string& key, const char* typeName, engine::Ref<C>& field) {
  read.BindComponent<C>(key, typeName, [&field](C* c) { field = c; });
}

void Node(engine::SettingsReader& read, const std::string& key, engine::Ref<engine::Node>& field) {
  read.BindNode(key, [&field](engine::Node* n) { field = n; });
}

void Button(engine::SettingsReader& read, const std::string& key, engine::Ref<engine::Button>& field) {
  Component(read, key, "Button", field);
}

void Text(engine::SettingsReader& read, const std::string& key, engine::Ref<engine::Text>& field) {
  Component(read, key, "Text", field);
}

}  // namespace

void RegisterGameScreens() {
  RegisterRedPackageButton();
  GameEnterAnimState::Register();
  engine::ComponentRegistry::Register<HintButton>(
      "HintButton", [](HintButton& hint, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("HintButton", settings, reader);
        Button(read, "btn", hint.btn);
        Node(read, "hintText", hint.hintText);
        Node(read, "adIcon", hint.adIcon);
        read.Finish();
      });
  RegisterScreen<GameView>("GameView", [](GameView& view, engine::SettingsReader& read) {
    Button(read, "btnBack", view.btnBack);
    Button(read, "btnHint", view.btnHint);
    Button(read, "btnPause", view.btnPause);
    Component(read, "hint", "HintButton", view.hint);
    Node(read, "gameBtns", view.gameBtns);
    Text(read, "txtTitle", view.txtTitle);
    Text(read, "txtTime", view.txtTime);
  });
  RegisterScreen<TimesUpView>("TimesUpView", {});
  RegisterScreen<PauseView>("PauseView", [](PauseView& view, engine::SettingsReader& read) {
    Button(read, "btnCenter", view.btnCenter);
    Button(read, "btnOk", view.btnOk);
    if (read.Has("btnHome")) Button(read, "btnHome", view.btnHome);
  });
  RegisterScreen<LevelCompleteView>("LevelCompleteView", [](LevelCompleteView& view, engine::SettingsReader& read) {
    Button(read, "btnNext", view.btnNext);
    Button(read, "btnReStart", view.btnReStart);
    Button(read, "btnAdContinueGame", view.btnAdContinueGame);
    Text(read, "txtLevelName", view.txtLevelName);
    Node(read, "succeedGo", view.succeedGo);
    Node(read, "failedGo", view.failedGo);
    Component(read, "overParticle", "ParticleEmitter", view.overParticle);
    Component(read, "redPackageBtn", "RedPackageButton", view.redPackageBtn);
  });
}
