// Continue, reset and the end of a play on the real play scene.

#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Toggle.h"
#include "play/BtnItme.h"
#include "play/GameClickPoint.h"
#include "play/GameItem.h"
#include "play/GameMgr.h"
#include "play/GameContext.h"
#include "ui/ContextManager.h"
#include "ui/HUIEventManager.h"
#include "ui/Message.h"
#include "ui/MsgType.h"

namespace playtest {
namespace {

using Games::Lumora::ItemStatus;

// Runs whole plays on the real scene: taps find differences, the clock ticks down, and the end of
// a play is recorded in completed as true for a time-out and false when everything was found. The
// tests then continue, reset, pause or resume through the controller, UI events or messages, and
// check that the status of each find, clickIndex and gameTime still agree.
class ControllerContinueTest : public PlayTest {};

TEST_F(ControllerContinueTest, ContinueAfterTimeOutAddsSixtySecondsAndKeepsTheFinds) {
  StartLevel(1, [](peskel::GameConfigLevel& level) {
    level.SetNoClickGuideTime(0);
    level.SetGameTime(3);
  });
  Tap(DiffPoint(1, 0));
  ASSERT_TRUE(RunUntil([&] { return !completed.empty(); }));
  // Exactly one result may be reported, and true marks the time-out.
  ASSERT_EQ(completed, std::vector<bool>{true});
  ASSERT_EQ(Controller().gameTime, 0);

  Controller().ResurgenceGame(60);
  EXPECT_FALSE(Controller().isOver);
  EXPECT_EQ(Controller().gameTime, 60);
  ASSERT_FALSE(times.empty());
  EXPECT_EQ(times.back().left, 60);
  // The time was 0, so the new time left and the change are both 60.
  EXPECT_EQ(times.back().change, 60);
  EXPECT_TRUE(times.back().effect);
  EXPECT_EQ(Controller().Get(0), ItemStatus::Click);
  EXPECT_EQ(Controller().clickIndex, 1);
  EXPECT_TRUE(Controller().clickPoint->toggles.front()->isOn());
  EXPECT_TRUE(Controller().item1->Get(0)->click->node()->activeSelf());

  // Just over a second, enough for one tick but not two.
  Run(1.05);
  EXPECT_EQ(Controller().gameTime, 59) << "the countdown runs again";
  Tap(DiffPoint(2, 1));
  EXPECT_EQ(Controller().Get(1), ItemStatus::Click);
  EXPECT_EQ(Controller().clickIndex, 2);
}

TEST_F(ControllerContinueTest, ResetWhileAGuideIsShownStartsTheNewPlayWithItsGuide) {
  StartLevel(0);
  Run(1.1);
  ASSERT_TRUE(Controller().guides().isGuideing());
  // Gives the reset a find to clear while the guide is still up.
  Tap(DiffPoint(1, 1));
  ASSERT_EQ(Controller().Get(1), ItemStatus::Click);

  HUIEventManager::Instance().DispatchUIEvent(enUIEventID::UI_Game_Reset);
  EXPECT_EQ(Controller().Get(1), ItemStatus::None) << "finds are cleared";
  EXPECT_EQ(Controller().clickIndex, 0);
  Run(1.1);
  EXPECT_TRUE(Controller().guides().isGuideing());
  // Nothing was tapped since the reset, so only the guide can have changed this status.
  EXPECT_NE(Controller().Get(0), ItemStatus::None) << "the new play's first guide did not come";
  // The ring shows later than isGuideing turns true, hence the extra wait.
  Run(0.6);
  EXPECT_TRUE(Controller().item1->Get(0)->guide->node()->activeSelf());
}

TEST_F(ControllerContinueTest, CompletedPlayIsNotOvertakenByTheCountdown) {
  StartLevel(1, [](peskel::GameConfigLevel& level) {
    level.SetNoClickGuideTime(0);
    level.SetGameTime(2);
  });
  // The next tick comes while the end sequence still runs.
  for (int i = 0; i < Controller().successCnt(); ++i) Tap(DiffPoint(1, i));
  ASSERT_TRUE(Controller().isOver);
  // One more tick would reach 0 and could report a time-out on top of the success.
  ASSERT_EQ(Controller().gameTime, 1);
  Run(3);
  EXPECT_EQ(completed, std::vector<bool>{false});
  EXPECT_EQ(Controller().gameTime, 1);
}

TEST_F(ControllerContinueTest, PlayWithoutAFlyEffectStillCompletes) {
  StartLevel(1, [](peskel::GameConfigLevel& level) { level.SetNoClickGuideTime(0); });
  // With no effect to fly, the end of the play must not wait for one to land.
  Controller().effectTemplate.clear();
  for (int i = 0; i < Controller().successCnt(); ++i) Tap(DiffPoint(2, i));
  Run(2);
  EXPECT_EQ(completed, std::vector<bool>{false});
  for (const auto& marker : Controller().clickPoint->toggles) EXPECT_TRUE(marker->isOn());
}

TEST_F(ControllerContinueTest, PauseStopsTheCountdownAndResumeNeedsThePlayScreenOnTop) {
  StartLevel(1, [](peskel::GameConfigLevel& level) { level.SetNoClickGuideTime(0); });
  // This level's time is not set by the test, so the checks compare with the value read here.
  const int left = Controller().gameTime;
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_PAUSE);
  EXPECT_TRUE(Controller().isPause);
  // Long enough for two ticks if the countdown were still running.
  Run(2.1);
  EXPECT_EQ(Controller().gameTime, left);
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_RESUME);
  EXPECT_TRUE(Controller().isPause) << "no play screen on top of the view stack";
  Run(1.1);
  EXPECT_EQ(Controller().gameTime, left);

  // Puts the play screen on top, which is the only thing that differs from the resume refused
  // above.
  ContextManager::Instance().Push(std::make_shared<GameContext>());
  Frames(1);
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_RESUME);
  EXPECT_FALSE(Controller().isPause);
  Run(1.05);
  EXPECT_EQ(Controller().gameTime, left - 1);
}

}  // namespace
}  // namespace playtest
