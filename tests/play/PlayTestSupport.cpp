/*
 * Drives the real play scene frame by frame for tests. SetUp brings up the content and the
 * configuration and subscribes to three events, whose values pile up in the fixture's vectors for
 * a test to read. StartLevel then points the GameMgr singleton at a level, loads its rectangles
 * and the scene, and waits for a new controller whose timer runs. The point finders read that
 * controller's pictures, so they come after StartLevel, and the gestures take the points they
 * return. Work that finishes later is awaited through RunUntil, while each gesture steps a frame
 * after each phase it injects.
 */
#include "PlayTestSupport.h"

#include "config/GameType.h"
#include "config/PeskelConfig.h"
#include "launch/scenes/LoadingGameContext.h"
#include "platform/Engine.h"
#include "platform/core/WorkerPool.h"
#include "platform/io/Paths.h"
#include "platform/render/SpriteCatalogFile.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/input/Input.h"
#include "play/BtnItme.h"
#include "play/GameItem.h"
#include "play/GameMgr.h"
#include "play/PlayScene.h"
#include "resources/Res.h"
#include "resources/ResMgr.h"
#include "ui/ContextManager.h"
#include "ui/HUIEventManager.h"
#include "ui/UIComponents.h"

namespace playtest {

using Games::Lumora::BtnItme;
using Games::Lumora::GameItem;
using Games::Lumora::LumoraGameController;

void PlayTest::SetUp() {
  HostTest::SetUp();
  engine::RegisterBuiltInComponents();
  RegisterUIComponents();
  Games::Lumora::RegisterPlayScene();
  engine::Paths::SetPackagePath(testsupport::ContentPackagePath());
  ASSERT_TRUE(engine::SpriteCatalogFile::Install("ui"));

  // Either callback ends the wait, so a failed start is reported at once instead of using up the
  // frame limit.
  bool started = false, failed = false;
  Res::Mgr().Init([&] { started = true; }, [&](const std::string&) { failed = true; });
  ASSERT_TRUE(RunUntil([&] { return started || failed; }));
  ASSERT_TRUE(started) << "the resource manager did not start on the content package";
  PeskelConfig::GetSingleton().Init(nullptr);
  ASSERT_TRUE(RunUntil([] { return PeskelConfig::GetSingleton().isLoaded(); }));

  // Subscribed last, so the vectors hold only what is dispatched once the resources and the
  // configuration are ready.
  HUIEventManager& bus = HUIEventManager::Instance();
  bus.AddUIEventListener(enUIEventID::UI_Game_Completed,
                         [this](HUIEvent& e) { completed.push_back(e.m_eventParams.bool_param2); });
  bus.AddUIEventListener(enUIEventID::Time_GamePlayTime, [this](HUIEvent& e) {
    times.push_back({e.m_eventParams.int_param1, e.m_eventParams.int_param2, e.m_eventParams.bool_param1});
  });
  bus.AddUIEventListener(enUIEventID::UI_Set_GameHitButtonInteractable,
                         [this](HUIEvent& e) { hints.push_back(e.m_eventParams.bool_param1); });
}

void PlayTest::TearDown() {
  // Background jobs finish before the host they may still be using is torn down.
  engine::WorkerPool::WaitIdle();
  HostTest::TearDown();
}

// Tests `ready` before each frame and once more at the end, so a condition that already holds
// costs no frame but is still called twice. With maxFrames 2 and a condition that never holds, two
// frames run and `ready` is called three times; it must bear being repeated.
bool PlayTest::RunUntil(const std::function<bool()>& ready, int maxFrames) {
  for (int i = 0; i < maxFrames && !ready(); ++i) {
    Frames(1);
    // Draining the pool after each frame keeps the number of frames needed from depending on how
    // fast the workers are.
    engine::WorkerPool::WaitIdle();
  }
  return ready();
}

void PlayTest::StartLevel(int levelIndex, const std::function<void(peskel::GameConfigLevel&)>& edit,
                          bool waitForCover) {
  GameMgr& mgr = GameMgr::Instance();
  mgr.gameType = GameType::LUMORA;
  mgr.currentWorldId = PeskelConfig::getConfig()->worlds().front().uId();
  mgr.currentLevelIndex = levelIndex;
  peskel::GameConfigLevel& level = Level();
  // The edit runs here, ahead of the load, and again after it, so its values stand both while the
  // rectangles load and when the scene starts. It should assign values, not add to them: adding 5
  // could end up adding 10.
  if (edit) edit(level);
  bool loaded = false;
  level.LoadRects(ResUser(), [&](const std::vector<peskel::ConfigRect>&) { loaded = true; });
  ASSERT_TRUE(RunUntil([&] { return loaded; })) << "no rectangles for level " << level.uId();
  if (edit) edit(level);
  mgr.isGameStart = true;
  // The reference turns empty once the old controller is destroyed. Without it, a second
  // StartLevel in one test would find the old controller's timer still running and return before
  // the new scene is up.
  const engine::Ref<LumoraGameController> previous(LumoraGameController::HasInstance() ? &Controller() : nullptr);
  engine::SceneManager::LoadScene(Games::Lumora::kPlaySceneName);
  ASSERT_TRUE(RunUntil([&] {
    return !previous && LumoraGameController::HasInstance() && LumoraGameController::Instance().isTimerRunning();
  })) << "the play scene did not start a play";
  Frames(2);
  if (waitForCover) WaitForCover();
}

void PlayTest::WaitForCover() {
  // The cover closes one second after the play started, whether or not its view could be
  // shown; every case waits the same second.
  Run(1.0);
  ASSERT_TRUE(RunUntil([] { return !ContextManager::Instance().IsTargetContext<LoadingGameContext>(); }));
  Frames(1);
}

LumoraGameController& PlayTest::Controller() { return LumoraGameController::Instance(); }

peskel::GameConfigLevel& PlayTest::Level() {
  auto* level = GameMgr::Instance().GetCurLevelTo<peskel::GameConfigLevel>();
  EXPECT_NE(level, nullptr);
  return *level;
}

// Any `picture` other than 1 means the second one. A missing button records a failure and gives
// the zero point, so the test goes on to its own checks.
engine::Vector2 PlayTest::DiffPoint(int picture, int index) {
  GameItem* item = (picture == 1 ? Controller().item1 : Controller().item2).get();
  BtnItme* button = item ? item->Get(index) : nullptr;
  EXPECT_NE(button, nullptr) << "no button " << index << " on picture " << picture;
  return button ? button->node()->rect().position() : engine::Vector2{};
}

engine::Vector2 PlayTest::EmptyPoint(int picture) {
  if (auto p = EmptyPointOrNone(picture)) return *p;
  ADD_FAILURE() << "no free point on picture " << picture;
  return {};
}

// Scans a nine by nine grid from 0.1 to 0.9 of the picture's width and height and returns the
// first point whose raycast hits the picture's own node. With opposite corners at (100, 200) and
// (500, 600), the first point tried is (140, 240).
std::optional<engine::Vector2> PlayTest::EmptyPointOrNone(int picture) {
  GameItem* item = (picture == 1 ? Controller().item1 : Controller().item2).get();
  engine::Vector2 corners[4];
  item->node()->rect().GetWorldCorners(corners);
  // The bound of 0.95 leaves room for the rounding that repeated adding of 0.1 brings: 0.9 is
  // included, 1.0 is not.
  for (float fy = 0.1f; fy < 0.95f; fy += 0.1f) {
    for (float fx = 0.1f; fx < 0.95f; fx += 0.1f) {
      const engine::Vector2 p{corners[0].x + (corners[2].x - corners[0].x) * fx,
                              corners[0].y + (corners[2].y - corners[0].y) * fy};
      engine::RaycastResult hit;
      if (engine::CanvasRenderer::Raycast(p, hit) && hit.node.get() == item->node()) return p;
    }
  }
  return std::nullopt;
}

void PlayTest::Tap(engine::Vector2 p) {
  engine::Input::InjectPointer(0, engine::PointerPhase::Down, p);
  Frames(1);
  engine::Input::InjectPointer(0, engine::PointerPhase::Up, p);
  Frames(1);
}

void PlayTest::Drag(engine::Vector2 from, engine::Vector2 to, int steps) {
  engine::Input::InjectPointer(0, engine::PointerPhase::Down, from);
  Frames(1);
  for (int i = 1; i <= steps; ++i) {
    // From 0 to 100 in 5 steps the moves land on 20, 40, 60, 80 and 100, so the finger is already
    // at `to` when it lifts. The float casts matter: integer division would give 0 until the last
    // step.
    engine::Input::InjectPointer(0, engine::PointerPhase::Move, from + (to - from) * (float(i) / float(steps)));
    Frames(1);
  }
  engine::Input::InjectPointer(0, engine::PointerPhase::Up, to);
  Frames(1);
}

void PlayTest::Pinch(engine::Vector2 a, engine::Vector2 b, float widen, int steps) {
  // Unit vector from a to b; the two points must differ, or this divides by zero.
  const engine::Vector2 axis = (b - a) / engine::Vector2::Distance(a, b);
  engine::Input::InjectPointer(0, engine::PointerPhase::Down, a);
  engine::Input::InjectPointer(1, engine::PointerPhase::Down, b);
  Frames(1);
  // Both fingers past the drag threshold along the line, keeping their distance, so the
  // drags have begun before the fingers move apart.
  const engine::Vector2 slide{-axis.y * 20, axis.x * 20};
  a += slide;
  b += slide;
  engine::Input::InjectPointer(0, engine::PointerPhase::Move, a);
  engine::Input::InjectPointer(1, engine::PointerPhase::Move, b);
  Frames(1);
  for (int i = 0; i < steps; ++i) {
    // Each finger takes half of `widen`, split over the steps. Fingers 200 apart with widen 80 and
    // 4 steps move 10 each per step and end 280 apart.
    a -= axis * (widen / 2 / float(steps));
    b += axis * (widen / 2 / float(steps));
    engine::Input::InjectPointer(0, engine::PointerPhase::Move, a);
    engine::Input::InjectPointer(1, engine::PointerPhase::Move, b);
    Frames(1);
  }
  engine::Input::InjectPointer(0, engine::PointerPhase::Up, a);
  engine::Input::InjectPointer(1, engine::PointerPhase::Up, b);
  Frames(1);
}

}  // namespace playtest
