/*
 * Shows the coin balance as text and hands that text over to a flight of coins while one runs. The
 * flag counting_ is the switch between the two: FlyCoins sets it, coin-change events are ignored
 * while it is set, and the final arrival, a panel that could not be made or a new enable clears
 * it. The balance always comes back through Refresh, which reads GameData, so the numbers counted
 * up on the way are for display only.
 */
#include "menus/widgets/GoldInfoUI.h"

#include "menus/widgets/AttachTemplate.h"
#include "menus/widgets/FlyPanelController.h"
#include "menus/widgets/ReachPulse.h"
#include "menus/widgets/UIExtension.h"
#include "progress/GameData.h"
#include "ui/HUIEventManager.h"
#include "ui/UIComponents.h"

namespace {

HUIEventManager::OnUIEventHandler CoinHandler(GoldInfoUI* counter, void (GoldInfoUI::*method)(HUIEvent&)) {
  return HUIEventManager::OnUIEventHandler(counter, method);
}

}  // namespace

void GoldInfoUI::OnEnable() {
  // A flight that ended without its last arrival (its panel went with a scene) counts no more.
  counting_ = false;
  Refresh();
  HUIEventManager::Instance().AddUIEventListener(enUIEventID::Data_PlayerCoin_Changed,
                                                 CoinHandler(this, &GoldInfoUI::OnCoinChanged));
}

void GoldInfoUI::OnDisable() {
  // The handler is built anew, so removal depends on it matching the one added in OnEnable: same
  // counter, same method.
  if (HUIEventManager::HasInstance())
    HUIEventManager::Instance().RemoveUIEventListener(enUIEventID::Data_PlayerCoin_Changed,
                                                      CoinHandler(this, &GoldInfoUI::OnCoinChanged));
}

void GoldInfoUI::OnCoinChanged(HUIEvent&) {
  if (!counting_) Refresh();
}

void GoldInfoUI::Refresh() {
  engine::Text* text = txtCoin.get();
  if (!text || !GameData::HasInstance()) return;
  text->SetText(std::to_string(GameData::Instance().Coin()));
}

void GoldInfoUI::showCoinReachAnim(float animTime) {
  if (engine::Image* icon = goldImage.get()) PlayReachPulse(icon->node(), animTime);
}

FlyPanelController* GoldInfoUI::FlyCoins(engine::Vector3 from, engine::Vector3 second, std::int32_t number,
                                         std::int32_t fromBalance, std::int32_t toBalance) {
  engine::Image* icon = goldImage.get();
  // Without an icon the coins end at `second`, the point they burst towards.
  const engine::Vector3 end = icon ? engine::Vector3(icon->node()->rect().position()) : second;
  counting_ = true;
  if (engine::Text* text = txtCoin.get()) text->SetText(std::to_string(fromBalance));
  // The flight may outlast the counter, so the callback holds a Ref and does nothing once the
  // counter is gone.
  engine::Ref<GoldInfoUI> self(this);
  FlyPanelController* panel = FlyPanelController::showFlyAnim(
      from, second, end, number, [self, fromBalance, toBalance](FlyPanelController::CoinType type, float animTime) {
        GoldInfoUI* counter = self.get();
        if (!counter) return;
        if (type == FlyPanelController::CoinType::First) {
          counter->showCoinReachAnim(animTime);
          UIExtension::DoIntValueTween(counter->txtCoin.get(), fromBalance, toBalance, animTime);
        }
        // A single coin reports First only, with a time of 0.02 × (1 − 1) = 0, so the zero time
        // has to end the count here. Five coins give 0.08 s: First starts the count and Last ends
        // it.
        if (type == FlyPanelController::CoinType::Last || animTime <= 0) {
          counter->counting_ = false;
          // Killed before Refresh, or a later step of the count could write over the real balance.
          if (engine::Text* text = counter->txtCoin.get()) engine::Tweens::Kill(text->Handle());
          counter->Refresh();
        }
      });
  // With no panel no arrival will clear counting_, and coin changes would stay ignored until the
  // next enable.
  if (!panel) {
    counting_ = false;
    Refresh();
  }
  return panel;
}

GoldInfoUI* GoldInfoUI::Attach(engine::Node* anchor) { return AttachTemplate<GoldInfoUI>(TEMPLATE, anchor); }

void RegisterGoldInfoUI() {
  engine::ComponentRegistry::Register<GoldInfoUI>(
      "GoldInfoUI", [](GoldInfoUI& counter, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("GoldInfoUI", settings, reader);
        BindField(read, "goldImage", "Image", counter.goldImage);
        BindField(read, "txtCoin", "Text", counter.txtCoin);
        read.Finish();
      });
}
