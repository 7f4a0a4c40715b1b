#pragma once
// The result screen after a win or a time-out: the level name, the win or time-out
// decoration, 5 coins after the entry animation (stored as soon as they are added; they fly
// from the reward to the coin counter at the top, which counts up as they arrive), and the
// ways back into play: next, restart (both need vitality) and, after a time-out only,
// continue (paid by a rewarded video). The close button, bound to the back key in the
// template, leaves for home.

#include <memory>
#include <string>

#include "platform/core/Timer.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ParticleEmitter.h"
#include "platform/widgets/Text.h"
#include "ui/AnimateView.h"

class GoldInfoUI;
class RedPackageButton;

class LevelCompleteView : public AnimateView {
public:
  static constexpr std::int32_t kFinishCoins = 5;
  static constexpr const char* FINISH_COIN_SOURCE = "GameFinish";
  static constexpr float kCoinDelay = 0.5f;
  static constexpr double kRedPacketDelay = 0.1;
  static constexpr double kParticleDelay = 0.25;
  static constexpr const char* RESTART_AD_SOURCE = "LevelReStart";
  // The coins burst this far above the reward before they fly to the counter.
  static constexpr float kCoinBurstRise = 120;

  engine::Ref<engine::Button> btnNext;
  engine::Ref<engine::Button> btnReStart;
  engine::Ref<engine::Button> btnAdContinueGame;
  engine::Ref<engine::Button> btnClose;  // optional
  engine::Ref<engine::Text> txtLevelName;
  engine::Ref<engine::Node> succeedGo;
  engine::Ref<engine::Node> failedGo;
  engine::Ref<engine::ParticleEmitter> overParticle;
  engine::Ref<RedPackageButton> redPackageBtn;
  engine::Ref<GoldInfoUI> goldInfo;        // optional: the coin counter
  engine::Ref<engine::Node> coinFlyStart;  // optional: where the coins set off
  // The next button closed the screen: the next level starts when the exit animation ends.
  bool isNextLevel = false;

  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;
  void OnPause(const std::shared_ptr<BaseContext>& context) override;
  void OnResume(const std::shared_ptr<BaseContext>& context) override;
  void OnEnterAnimateEnd(const std::shared_ptr<BaseContext>& context) override;
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>& context) override;

  void OnNextClick();
  void OnReStartClick();
  void OnContinueClick();
  void OnCloseClick();
  // While the screen is shown: the finish coins fly from coinFlyStart to the counter, which
  // counts from `before` to `after`.
  void FlyFinishCoins(std::int32_t before, std::int32_t after);

  std::string TypeName() const override { return "LevelCompleteView"; }

private:
  void BindButtons(bool bind);
  void SetButtonsInteractable(bool on);
  void ShowRedPacketButton(bool on);

  engine::Timer::Ptr particleTimer;
  engine::Timer::Ptr redPacketTimer;
};
