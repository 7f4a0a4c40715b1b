#pragma once
// The result screen after a win or a time-out: the level name, the win or time-out
// decoration with the stars the win earned (lit one after another once the entry animation
// has ended, the others left grey, the stars' rule in one line under them; a time-out shows
// three grey stars), 5 coins after the entry animation (stored as soon as they are added;
// they fly from the reward to the coin counter at the top, which counts up as they arrive),
// and the ways back into play: next, restart (both need vitality) and, after a time-out
// only, continue (paid by a rewarded video). The close button, bound to the back key in the
// template, leaves for home.

#include <array>
#include <memory>
#include <string>

#include "platform/core/Timer.h"
#include "platform/tween/Tween.h"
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
  static constexpr std::int32_t kStarCount = 3;
  // The earned stars light this far apart, the first as the entry animation ends, each
  // growing from kStarPopFrom past kStarPopPeak back to its size.
  static constexpr double kStarInterval = 0.25;
  static constexpr float kStarPopFrom = 0.3f;
  static constexpr float kStarPopPeak = 1.3f;
  static constexpr float kStarPopUp = 0.12f;
  static constexpr float kStarPopDown = 0.08f;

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
  // The stars of the shown result: earned by the play (0 after a time-out), and lit so far.
  std::int32_t earnedStars = 0;
  std::int32_t litStars = 0;
  // The win decoration's stars ("Star1".."Star3" under succeedGo): each a grey star with its
  // lit star "Lit" over it, shown once lit; and the rule's line ("Rule"). Found by name when
  // the screen opens; a template without them shows the decoration as it is.
  std::array<engine::Ref<engine::Node>, kStarCount> litStarNodes;
  engine::Ref<engine::Text> txtStarRule;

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
  // Finds the stars' nodes, puts every star out and shows the rule's line.
  void ResetStars();
  // Lights the earned stars one after another from now.
  void LightStars();
  void LightStar(std::int32_t index);

  engine::Timer::Ptr particleTimer;
  engine::Timer::Ptr redPacketTimer;
  std::array<engine::Timer::Ptr, kStarCount> starTimers;
  std::array<engine::TweenSequence, kStarCount> starPops;
};
