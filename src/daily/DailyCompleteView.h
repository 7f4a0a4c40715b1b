#pragma once
// DailyCompleteView: the result screen after a won daily stage, over the game screen. The
// title of the stages now done, the day's bar filling from the stages before to the stages
// now done, and either the way on to the next stage (it needs vitality) or, once the day is
// complete, only the way back to the calendar. The progress reaches the save file as the
// screen opens.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Timer.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ParticleEmitter.h"
#include "ui/AnimateView.h"

class DailyCompleteContext;
class RedPackageButton;

class DailyCompleteView : public AnimateView {
public:
  static constexpr double kParticleDelay = 0.25;
  static constexpr double kFillDelay = 0.3;
  static constexpr double kFillSeconds = 0.2;

  engine::Ref<engine::ParticleEmitter> overParticle;
  engine::Ref<engine::Button> btnDaily;
  engine::Ref<engine::Button> btnDaily2;
  engine::Ref<engine::Button> btnNextGame;
  engine::Ref<engine::Image> fillImg;
  engine::Ref<RedPackageButton> redPackageBtn;
  std::shared_ptr<DailyCompleteContext> context;
  std::vector<engine::Ref<engine::Node>> titles;
  engine::Ref<engine::Node> one;
  engine::Ref<engine::Node> two;

  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;
  void OnEnterAnimateEnd(const std::shared_ptr<BaseContext>& context) override;
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>& context) override;

  // titles[i] shown exactly for i = index.
  void SetTitle(std::int32_t index);
  void OnNextGameClick();
  void OnDailyClick();

  std::string TypeName() const override { return "DailyCompleteView"; }

protected:
  void OnDestroy() override;

private:
  void BindButtons(bool bind);

  engine::Timer::Ptr particleTimer;
  engine::Tween fillTween;
};

void RegisterDailyCompleteView();
