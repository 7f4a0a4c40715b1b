#pragma once
// GoldInfoUI: a coin counter — the coin icon (goldImage) and, when the template has one, the
// balance (txtCoin). The balance shows the player's coins whenever the counter is shown and
// follows Data_PlayerCoin_Changed, except while coins fly into it: then it counts up as they
// arrive and shows the balance once the last one is in.
//
//   GoldInfoUI* counter = GoldInfoUI::Attach(anchorNode);     // "View/GoldInfoUI.prefab"
//   counter->FlyCoins(rewardIcon, rewardIcon + Vector3(0, 160), 5, before, after);
//
// Template settings ("type": "GoldInfoUI"): "goldImage" (node with an Image), "txtCoin"
// (node with a Text, optional).

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

class FlyPanelController;
class HUIEvent;

class GoldInfoUI : public engine::Component {
public:
  static constexpr const char* TEMPLATE = "View/GoldInfoUI.prefab";

  engine::Ref<engine::Image> goldImage;
  engine::Ref<engine::Text> txtCoin;

  // The arrival pulse on the icon, covering animTime.
  void showCoinReachAnim(float animTime);
  // The balance text = the player's coins.
  void Refresh();
  // Coins burst from `from` towards `second` and fly to the icon; the text counts from
  // fromBalance to toBalance over the arrivals, the icon pulses, and the player's balance
  // shows at the end. The panel, or nullptr when none could be made (the balance shows now).
  FlyPanelController* FlyCoins(engine::Vector3 from, engine::Vector3 second, std::int32_t number,
                               std::int32_t fromBalance, std::int32_t toBalance);
  bool IsCounting() const { return counting_; }

  // A copy of the counter's template under `anchor` (its object layer taken over); nullptr
  // without an anchor or when the template cannot be made.
  static GoldInfoUI* Attach(engine::Node* anchor);

  std::string TypeName() const override { return "GoldInfoUI"; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  void OnCoinChanged(HUIEvent& uiEvent);
  bool counting_ = false;
};

// Registers "GoldInfoUI" for templates.
void RegisterGoldInfoUI();
