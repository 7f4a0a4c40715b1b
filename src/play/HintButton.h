#pragma once
// The play screen's hint button: pays for a hint with the player's free hint, or else with a
// rewarded video, or, when no video is ready, with kCoinHintPrice coins. The look follows:
// the free-hint label while the free hint is there, the video mark while a video is ready,
// else the price with its coin mark ("CoinPrice" under the button, its label "CoinPrice/Label").
// The look is refreshed when the button wakes, whenever it becomes active, after each press
// and whenever a video becomes ready or goes.

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

class HintButton : public engine::Component {
public:
  static constexpr const char* FREE_HINT_SOURCE = "FreeHint";
  static constexpr const char* VIDEO_HINT_SOURCE = "reward_video";
  static constexpr const char* VIDEO_PLACEMENT_PREFIX = "GameHint_";
  // A hint bought with coins: its price, the coins' source and the hint's source.
  static constexpr std::int32_t kCoinHintPrice = 30;
  static constexpr const char* COIN_SOURCE = "hint";
  static constexpr const char* COIN_HINT_SOURCE = "coin";
  static constexpr const char* NO_COIN_TIP = "金币不足";

  // How the next press pays.
  enum class Payment { Free, Video, Coins };

  engine::Ref<engine::Button> btn;
  engine::Ref<engine::Node> hintText;
  engine::Ref<engine::Node> adIcon;
  // Found by name under the button when it wakes; optional.
  engine::Ref<engine::Node> coinPrice;

  static Payment CurrentPayment();
  // Shows the free-hint label, the video mark or the price.
  void RefreshStatus();
  void OnClick();
  Payment shownPayment() const { return shown_; }

  std::string TypeName() const override { return "HintButton"; }

protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

private:
  void BuyHint();

  Payment shown_ = Payment::Free;
};
