#pragma once
// The play screen's bar over a level in play: the level title, the countdown, the hint
// button, the pause and back buttons. It follows the countdown (a flash and pulse of the time
// on wrong taps and in the last 30 seconds, and the thirty-second warning once per stretch
// under 30 s), pauses the play while another view covers it, handles the back key itself and,
// when the level ends, closes and opens the result screen.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Timer.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "play/LeaveLevelAffirm.h"
#include "ui/AnimateView.h"
#include "ui/HUIEvent.h"
#include "ui/stUIEventParams.h"

class HintButton;

class GameView : public AnimateView {
public:
  static constexpr const char* EXIT_CONTENT = Games::Lumora::LEAVE_LEVEL_CONTENT;
  // At or below this many seconds the time flashes and the warning opens.
  static constexpr int kWarningSeconds = 30;
  static constexpr double kResultDelay = 0.5;
  static constexpr const char* LEVEL_COMPLETE_AD_POS = "pos3_full";

  engine::Ref<engine::Button> btnBack;
  engine::Ref<engine::Button> btnHint;
  engine::Ref<engine::Button> btnPause;
  engine::Ref<HintButton> hint;
  engine::Ref<engine::Node> gameBtns;
  engine::Ref<engine::Text> txtTitle;
  engine::Ref<engine::Text> txtTime;
  // The countdown's normal colour: the title's colour when the view is created.
  engine::Color timeColor = engine::Color::White();
  // The thirty-second warning has been shown for the current stretch under 30 s.
  bool isHintedTimesUp = false;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;
  void OnPause(const std::shared_ptr<BaseContext>& context) override;
  void OnResume(const std::shared_ptr<BaseContext>& context) override;
  void OnEnterAnimateEnd(const std::shared_ptr<BaseContext>& context) override;
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>& context) override;

  // Time_GamePlayTime: int_param1 seconds left, bool_param1 the effect flag (a wrong tap).
  void OnGamePlayTime(HUIEvent& uiEvent);
  // UI_Set_GameHitButtonInteractable: the hint button on or off by bool_param1.
  void OnHintButtonInteractable(HUIEvent& uiEvent);
  // UI_Set_GameHintButtonEnable: the hint button shown or hidden by bool_param1.
  void OnHintButtonEnable(HUIEvent& uiEvent);
  // UI_Game_Completed: closes the screen and opens the result.
  void OnGameCompleted(HUIEvent& uiEvent);

  // The back button or key: the leave-level confirmation.
  void OnBackClick();
  void OnPauseClick();

  // The back and pause buttons (and the back key) are live: after the entry animation,
  // while nothing covers the screen.
  bool ButtonsBound() const { return buttonsBound; }

  std::string TypeName() const override { return "GameView"; }

protected:
  void Update() override;
  void OnDestroy() override;

private:
  void BindButtons(bool bind);
  void SetHintButton(bool on);
  void ShowResult(const stUIEventParams& result);
  void FlashTime(bool pulse);

  bool buttonsBound = false;
  // The frame the buttons were bound in: a back key of that frame was meant for the view
  // that has just closed above this one.
  std::int64_t boundFrame = -1;
  bool listening = false;
  engine::Timer::Ptr resultTimer;
  engine::TweenSequence colorTween;
  engine::TweenSequence scaleTween;
};
