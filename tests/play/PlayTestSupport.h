#pragma once
// The real play scene on the generated content: the resource manager and the configuration
// started on the content package, a level made current the way the flow manager does it
// (current kind, world and index, rectangles loaded, play flagged as started), the scene
// "GameLUMORA" loaded, and touches injected at the buttons' screen positions.

#include <functional>
#include <optional>
#include <vector>

#include "TestHost.h"
#include "config/GameConfigLevel.h"
#include "platform/core/Math.h"
#include "play/LumoraGameController.h"

namespace playtest {

class PlayTest : public testsupport::HostTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Makes level `levelIndex` of the first world current (after `edit` has changed its
  // record, when given), loads its rectangles and the play scene, and steps until the
  // controller has started the play and, unless told not to wait, its level-loading cover
  // (which takes every tap for the first second) has closed.
  void StartLevel(int levelIndex, const std::function<void(peskel::GameConfigLevel&)>& edit = {},
                  bool waitForCover = true);
  Games::Lumora::LumoraGameController& Controller();
  peskel::GameConfigLevel& Level();

  // Screen position of difference `index` on picture 1 or 2.
  engine::Vector2 DiffPoint(int picture, int index);
  // A screen point on the picture that no difference button (nor anything else) covers; a
  // test failure, or nothing, when there is none.
  engine::Vector2 EmptyPoint(int picture);
  std::optional<engine::Vector2> EmptyPointOrNone(int picture);

  // One finger down and up at `p`, one frame each.
  void Tap(engine::Vector2 p);
  // One finger from `from` to `to` in `steps` moves, then up.
  void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 5);
  // Two fingers down at a and b; each moves outwards along the line between them by
  // `widen` / 2 in `steps` moves (first past the drag threshold), then both go up.
  void Pinch(engine::Vector2 a, engine::Vector2 b, float widen, int steps = 4);

  bool RunUntil(const std::function<bool()>& ready, int maxFrames = 900);
  // Steps one second, until the level-loading cover of the play has closed.
  void WaitForCover();
  // Skips the guard after the last input stamp (real time > 0.2 s).
  void WaitPastInputGuard() { Run(0.25); }

  // UI_Game_Completed as the flow manager dispatched it, one entry per call (bool_param2 =
  // timed out).
  std::vector<bool> completed;
  // Every Time_GamePlayTime: seconds left, change, effect.
  struct TimeEvent {
    int left, change;
    bool effect;
  };
  std::vector<TimeEvent> times;
  // Every UI_Set_GameHitButtonInteractable value.
  std::vector<bool> hints;
};

}  // namespace playtest
