#pragma once
// BattleGameView: one fight. A cursor sweeps without end across a losing zone left of the
// centre and a winning zone right of it until the player presses stop (once per entry);
// it then lands in the zone of the outcome the service fixed, and half a second later the
// fight is reported, the result dialog shown and the screen closed.

#include <memory>
#include <optional>

#include "battle/BattleRecords.h"
#include "platform/core/Math.h"
#include "platform/core/Timer.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "ui/BaseView.h"

class BattleGameView : public BaseView {
public:
  static constexpr double RESULT_DELAY = 0.5;

  engine::Ref<engine::Text> nameLeft;
  engine::Ref<engine::Text> nameRight;
  engine::Ref<engine::Button> btnPause;
  engine::Ref<engine::Node> leftImg;
  engine::Ref<engine::Node> rightImg;
  engine::Ref<engine::Node> cursor;
  std::optional<BattleUserInfo> netInfo;
  std::optional<HistoryUserInfo> recordInfo;
  engine::TweenSequence seq;
  engine::Vector2 originPos{};

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;
  void PlayCursorAnim();
  void SendResult();

  // Whether the fight of this entry is won (the outcome the service fixed).
  bool IsWon() const;
  // The stop button's action.
  void Stop();

  std::string TypeName() const override { return "BattleGameView"; }

private:
  engine::Timer::Ptr resultTimer_;
  bool stopped_ = false;
};

namespace battle {
void RegisterGameView();
}
