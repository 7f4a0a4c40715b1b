/*
 * Ties the class names used in screen templates to C++ components, each with a reader that copies
 * template settings into the component's fields. RegisterGameScreens also calls the registrations
 * of the parts those screens refer to, such as the red packet button and the menu widgets. It has
 * to run before a template that uses these names is built.
 */
#include "play/GameScreens.h"

#include "cash/RedPackageButton.h"
#include "cash/RedPacketManager.h"
#include "play/GameMgr.h"
#include "menus/widgets/GoldInfoUI.h"
#include "menus/widgets/MenuWidgetsRegistration.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/widgets/WidgetSettings.h"
#include "play/GameEnterAnimState.h"
#include "play/GameView.h"
#include "play/HintButton.h"
#include "play/LevelCompleteView.h"
#include "play/PlayGuides.h"
#include "play/PauseView.h"
#include "play/TimesUpView.h"
#include "ui/UIComponents.h"

void RegisterGameScreens() {
  RegisterRedPackageButton();
  // The red packets' records name the level the flow stands on.
  RedPacketManager::SetLevelProvider([] { return GameMgr::Instance().currentLevelIndex; });
  RegisterMenuWidgets();
  Games::Lumora::RegisterPlayGuideHand();
  GameEnterAnimState::Register();
  // HintButton is not a view of the view stack, so it goes straight to the component registry and
  // must make and finish its own settings reader. The view registrations below are handed one
  // instead.
  engine::ComponentRegistry::Register<HintButton>(
      "HintButton", [](HintButton& hint, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("HintButton", settings, reader);
        BindField(read, "btn", "Button", hint.btn);
        BindField(read, "hintText", hint.hintText);
        BindField(read, "adIcon", hint.adIcon);
        read.Finish();
      });
  // A binding with a type name looks for that component, as "Button" for btnBack; one without, as
  // for gameBtns, takes the node itself. The keys must match the template's settings exactly.
  RegisterViewComponent<GameView>("GameView", [](GameView& view, engine::SettingsReader& read) {
    BindField(read, "btnBack", "Button", view.btnBack);
    BindField(read, "btnHint", "Button", view.btnHint);
    BindField(read, "btnPause", "Button", view.btnPause);
    // The hint control is bound twice for different uses: btnHint is the button GameView shows,
    // hides and disables, while hint is the component it asks to refresh its status.
    BindField(read, "hint", "HintButton", view.hint);
    BindField(read, "gameBtns", view.gameBtns);
    BindField(read, "txtTitle", "Text", view.txtTitle);
    BindField(read, "txtTime", "Text", view.txtTime);
  });
  // This view has no node fields of its own, so the stock reader for the common view settings is
  // enough.
  RegisterViewComponent<TimesUpView>("TimesUpView", ViewFieldsReader<TimesUpView>{});
  RegisterViewComponent<PauseView>("PauseView", [](PauseView& view, engine::SettingsReader& read) {
    BindField(read, "btnCenter", "Button", view.btnCenter);
    BindField(read, "btnOk", "Button", view.btnOk);
    BindField(read, "btnHome", "Button", view.btnHome);  // optional
  });
  // One screen serves both outcomes, which is why it carries a node for success and one for
  // failure beside the buttons of either case.
  RegisterViewComponent<LevelCompleteView>("LevelCompleteView", [](LevelCompleteView& view, engine::SettingsReader& read) {
    BindField(read, "btnNext", "Button", view.btnNext);
    BindField(read, "btnReStart", "Button", view.btnReStart);
    BindField(read, "btnAdContinueGame", "Button", view.btnAdContinueGame);
    BindField(read, "btnClose", "Button", view.btnClose);  // optional
    BindField(read, "txtLevelName", "Text", view.txtLevelName);
    BindField(read, "succeedGo", view.succeedGo);
    BindField(read, "failedGo", view.failedGo);
    BindField(read, "overParticle", "ParticleEmitter", view.overParticle);
    BindField(read, "redPackageBtn", "RedPackageButton", view.redPackageBtn);
    BindField(read, "goldInfo", "GoldInfoUI", view.goldInfo);  // optional
    BindField(read, "coinFlyStart", view.coinFlyStart);       // optional
  });
}
