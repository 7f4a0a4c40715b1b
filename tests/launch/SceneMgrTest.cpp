// SceneMgr: the play/home scene tests, the loads with and without the cover, the delayed
// return home, the enter/leave notifications and the clean-up after a play scene loads.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ViewStackFixture.h"
#include "launch/scenes/SceneMgr.h"
#include "platform/core/Delegate.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sound/AudioListener.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/input/EventSystem.h"
#include "ui/HUIEventManager.h"

namespace {

using viewstack_test::Journal;
using Lines = std::vector<std::string>;

// A test scene: one node named after the scene, optionally with its own input event system
// and audio listener.
struct ScenePlan {
  std::string name;
  bool ownInput = false;
};

// Fixture with three registered scenes whose builders only note their name in built and add a few
// components. Tests drive SceneMgr through its static calls, step frames, then read built, the
// view stack and the views' recorded calls.
class SceneMgrTest : public viewstack_test::ViewStackTest {
protected:
  void SetUp() override {
    ViewStackTest::SetUp();
    engine::Node::DontDestroyOnLoad(canvasRoot->parent());  // the view stack outlives the scenes
    AddView(UIType::HomeView);
    AddView(UIType::SceneLoadingView);
    for (const ScenePlan& plan : {ScenePlan{SceneMgr::HOME_SCENE, true}, ScenePlan{SceneMgr::GAME_SCENE, true},
                                  ScenePlan{SceneMgr::LOADING_SCENE}}) {
      // The builder runs later, whenever the scene loads, so it copies plan, whose loop variable
      // is gone by then. It reaches the fixture through this to append to built.
      engine::SceneManager::RegisterScene(plan.name, [this, plan](engine::Scene&) {
        built.push_back(plan.name);
        engine::Node* root = engine::Node::Create(plan.name);
        if (plan.ownInput) {
          root->AddComponent<engine::EventSystem>();
          root->AddComponent<engine::AudioListener>();
        }
      });
    }
    mgr = SceneMgr::Instance();
    mgr->Initialize();
  }

  // Steps frames until pred holds (at most `limit`); the number of frames stepped.
  int FramesUntil(const std::function<bool()>& pred, int limit = 60) {
    int n = 0;
    while (!pred() && n < limit) {
      Frames(1);
      ++n;
    }
    // A result equal to limit can also mean that pred never held, so callers check the outcome
    // separately.
    return n;
  }
  bool Built(const std::string& name) const {
    for (const auto& b : built)
      if (b == name) return true;
    return false;
  }
  // Loads without the cover and returns once the completion callback has run. The ASSERT at the
  // end leaves only this helper, so after a failed load the calling test still carries on.
  void LoadAndWait(const std::string& name) {
    bool done = false;
    SceneMgr::LoadSceneAsync(name, false, [&] { done = true; });
    FramesUntil([&] { return done; });
    ASSERT_TRUE(done) << name;
  }
  bool CoverOnStack() const { return ContextManager::Instance().GetUIType(UIType::SceneLoadingView) != nullptr; }

  std::vector<std::string> built;
  SceneMgr* mgr = nullptr;
};

TEST(SceneNames, PlayAndHomeScenes) {
  struct Case {
    const char* name;
    bool game;
    bool home;
  };
  // Names are matched with their case: "Home" is the home scene while "home" counts as a play
  // scene. "Daily2" shows that a play scene need not be GAME_SCENE.
  for (const Case& c : {Case{"", false, false}, Case{"GameLauncher", false, false}, Case{"Loading", false, false},
                        Case{"Home", false, true}, Case{"GameLUMORA", true, false}, Case{"Daily2", true, false},
                        Case{"home", true, false}}) {
    EXPECT_EQ(SceneMgr::IsGame(c.name), c.game) << '"' << c.name << '"';
    EXPECT_EQ(SceneMgr::IsHome(c.name), c.home) << '"' << c.name << '"';
  }
}

TEST(SceneMgrReset, AHostResetForgetsTheActiveScene) {
  // Set by hand, without a load, so that only the reset can clear it. IsGame() without an argument
  // answers from this name, so a stale value would carry over into whatever runs next on the fresh
  // host.
  SceneMgr::activeSceneName = SceneMgr::GAME_SCENE;
  engine::ResetHost();
  EXPECT_EQ(SceneMgr::activeSceneName, "");
  EXPECT_FALSE(SceneMgr::IsGame());
}

TEST_F(SceneMgrTest, StaticQueriesFollowTheActiveScene) {
  LoadAndWait(SceneMgr::HOME_SCENE);
  EXPECT_EQ(SceneMgr::activeSceneName, "Home");
  EXPECT_TRUE(SceneMgr::IsHome());
  EXPECT_FALSE(SceneMgr::IsGame());
  LoadAndWait(SceneMgr::GAME_SCENE);
  EXPECT_EQ(SceneMgr::activeSceneName, "GameLUMORA");
  EXPECT_TRUE(SceneMgr::IsGame());
  EXPECT_FALSE(SceneMgr::IsHome());
}

TEST_F(SceneMgrTest, InitializeRunsOnce) {
  int loadedEvents = 0;
  HUIEventManager::OnUIEventHandler count([&](HUIEvent&) { ++loadedEvents; });
  HUIEventManager::Instance().AddUIEventListener(enUIEventID::UI_OnLoad_GameScene, count);
  // SetUp has already called Initialize, so this is the second call. If it subscribed again, the
  // single load below would count two events.
  mgr->Initialize();
  LoadAndWait(SceneMgr::HOME_SCENE);
  EXPECT_EQ(loadedEvents, 1);  // one subscription to the engine's scene-loaded notification
  // The handler refers to the local counter, so it must be removed before the test returns.
  HUIEventManager::Instance().RemoveUIEventListener(enUIEventID::UI_OnLoad_GameScene, count);
}

TEST_F(SceneMgrTest, CoveredLoadKeepsTheCoverUntilTheNewSceneIsActiveThenResumesTheViewBelow) {
  Stack().Push(std::make_shared<viewstack_test::HomeContext>(1));
  bool coverAtActivation = false;
  // Kept in a variable because the same delegate has to be passed to Remove later; it writes to a
  // local of this test.
  engine::Delegate<void(engine::Scene&, engine::Scene&)> onActive(
      [&](engine::Scene&, engine::Scene&) { coverAtActivation = CoverOnStack(); });
  engine::SceneManager::activeSceneChanged().Add(onActive);
  bool called = false;
  // Starts as true, so the check below passes only if the callback ran and found the cover already
  // gone.
  bool coverAtCallback = true;
  SceneMgr::LoadSceneAsync(SceneMgr::GAME_SCENE, true, [&] {
    called = true;
    coverAtCallback = CoverOnStack();
  });
  EXPECT_TRUE(CoverOnStack());  // from the first frame of the load
  int frames = 0;
  while (!called && frames < 60) {
    // Checked before each frame while the old scene is still the active one. Once the name has
    // changed the cover may go at any moment, so the check stops there.
    if (SceneMgr::activeSceneName != SceneMgr::GAME_SCENE) {
      EXPECT_TRUE(CoverOnStack()) << "frame " << frames;
    }
    Frames(1);
    ++frames;
  }
  engine::SceneManager::activeSceneChanged().Remove(onActive);
  ASSERT_TRUE(called);
  // Together these two checks fix the order: the new scene becomes active under the cover, the
  // cover is popped, and only then does the caller's callback run.
  EXPECT_TRUE(coverAtActivation);
  EXPECT_FALSE(coverAtCallback);
  EXPECT_EQ(Stack().GetCount(), 1u);
  EXPECT_EQ(Calls("SceneLoadingView"), (Lines{"OnEnter:-1", "OnExit:-1"}));
  // The view below is paused by the cover and resumed when it goes. A second OnEnter here would
  // mean it had been rebuilt instead of kept.
  EXPECT_EQ(Calls("HomeView"), (Lines{"OnEnter:1", "OnPause:1", "OnResume:1"}));
}

TEST_F(SceneMgrTest, UncoveredLoadPushesNoCover) {
  bool called = false;
  SceneMgr::LoadSceneAsync(SceneMgr::HOME_SCENE, false, [&] { called = true; });
  EXPECT_FALSE(CoverOnStack());
  FramesUntil([&] { return called; });
  EXPECT_TRUE(called);
  EXPECT_TRUE(Calls("SceneLoadingView").empty());
}

TEST_F(SceneMgrTest, AnUnknownSceneLoadsNothingAndLeavesNoCover) {
  bool called = false;
  // The cover is asked for, yet the load is refused: the callback does not run, so code waiting
  // for it would wait for good on a wrong scene name.
  SceneMgr::LoadSceneAsync("NoSuchScene", true, [&] { called = true; });
  Frames(10);
  EXPECT_FALSE(called);
  EXPECT_FALSE(CoverOnStack());
}

TEST_F(SceneMgrTest, BlockingLoadCallsBackAndSwitchesThisFrame) {
  bool called = false;
  SceneMgr::LoadScene(SceneMgr::HOME_SCENE, [&] { called = true; });
  // The callback has run before LoadScene returns, while the active scene's name is only checked
  // after the next frame. A callback should therefore not count on the switch being complete.
  EXPECT_TRUE(called);
  Frames(1);
  EXPECT_EQ(SceneMgr::activeSceneName, "Home");
}

TEST_F(SceneMgrTest, DelayLoadToHomeWithNoDelayStillWaitsForTheEndOfTheFrame) {
  // The same load started directly, to compare with.
  LoadAndWait(SceneMgr::LOADING_SCENE);
  built.clear();
  SceneMgr::LoadSceneAsync(SceneMgr::HOME_SCENE, false);
  const int direct = FramesUntil([&] { return Built("Home"); });
  LoadAndWait(SceneMgr::LOADING_SCENE);
  // Needed because the direct load has already put "Home" in built; without the clear FramesUntil
  // would return 0 at once.
  built.clear();
  SceneMgr::DelayLoadToHome(0, false);
  EXPECT_FALSE(Built("Home"));
  const int delayed = FramesUntil([&] { return Built("Home"); });
  // Both loads start from the Loading scene, so their frame counts can be compared. The one extra
  // frame is the wait that a delay of 0 still costs.
  EXPECT_EQ(delayed, direct + 1);
}

TEST_F(SceneMgrTest, DelayLoadToHomeWaitsScaledSecondsAndPushesHomeOnlyWhenAsked) {
  for (bool showHomeView : {false, true}) {
    SCOPED_TRACE(showHomeView);
    LoadAndWait(SceneMgr::GAME_SCENE);
    int pushed = 0;
    // The hooks are set again in each round because the second one refers to that round's own
    // pushed counter.
    SceneMgr::SetGameHooks({[] { return GameType::LUMORA; }, [&] { ++pushed; }});
    built.clear();
    bool called = false;
    // Starts at -1, a value pushed can't take, so a callback that never ran can't pass the
    // comparison at the end.
    int pushedAtCallback = -1;
    // Must exist before DelayLoadToHome is called, since the ad request is logged during that call
    // and not after the delay.
    engine::LogCapture log;
    SceneMgr::DelayLoadToHome(0.45f, showHomeView, [&] {
      called = true;
      pushedAtCallback = pushed;
    });
    EXPECT_TRUE(log.Contains("source:ToHome"));  // the "ToHome" ads were requested
    // Stops 0.05 s short of the 0.45 s delay, so a load that started early would already have
    // built Home.
    Run(0.4);
    EXPECT_FALSE(Built("Home"));
    FramesUntil([&] { return called; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(Built("Home"));
    EXPECT_EQ(pushed, showHomeView ? 1 : 0);
    EXPECT_EQ(pushedAtCallback, pushed);  // the home context is pushed before the callback
  }
}

TEST_F(SceneMgrTest, EnterAndLeaveOfAPlaySceneAreLoggedWhenTheGameTypeIsSet) {
  struct Case {
    GameType type;
    bool logged;
  };
  for (const Case& c : {Case{GameType::LUMORA, true}, Case{GameType::UNKNOW, false}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Each round starts from Home, so the load of the play scene is a real entry and the later
    // return to Home a real leave.
    LoadAndWait(SceneMgr::HOME_SCENE);
    SceneMgr::SetGameHooks({[&] { return c.type; }, {}});
    engine::LogCapture log;
    // Puts a second between set-up and the entry, so an enterTime that was never updated lies
    // below before and fails the check.
    Run(1.0);
    const double before = engine::Time::realtimeSinceStartup();
    LoadAndWait(SceneMgr::GAME_SCENE);
    EXPECT_EQ(log.Contains("OnEnterGameScene:GameLUMORA  LUMORA"), c.logged);
    if (c.logged) {
      EXPECT_GE(mgr->enterTime, before - 0.001);
      bool infoLevel = false;  // a trace, not a fault
      for (const auto& line : log.Lines())
        if (line.text == "OnEnterGameScene:GameLUMORA  LUMORA") infoLevel = line.level == engine::LogLevel::Info;
      EXPECT_TRUE(infoLevel);
    }
    LoadAndWait(SceneMgr::HOME_SCENE);
    // The leave line names the play scene that was left, not the scene being entered, so the old
    // name has to be known still when the change is handled.
    EXPECT_EQ(log.Contains("OnLeaveGameScene:GameLUMORA  LUMORA"), c.logged);
    EXPECT_FALSE(log.Contains("OnLeaveGameScene:Home"));
  }
}

TEST_F(SceneMgrTest, EverySceneChangeSetsTheUICameraToDepthOnly) {
  engine::Camera* camera = UI().GetUICamera();
  ASSERT_NE(camera, nullptr);
  // Sets a different value first, so the check passes only if the scene change itself put the
  // flags back.
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  LoadAndWait(SceneMgr::HOME_SCENE);
  EXPECT_EQ(camera->clearFlags(), engine::CameraClearFlags::Depth);
}

TEST_F(SceneMgrTest, OnlyOneEventSystemAndListenerStayActiveAfterAPlaySceneLoads) {
  struct Case {
    const char* scene;
    std::size_t activeInputs;
  };
  // Both scenes bring their own event system and listener beside the kept pair. The play scene
  // ends with 1 of each because its own are switched off, while Home keeps 2 because the clean-up
  // does not run for it.
  for (const Case& c : {Case{SceneMgr::GAME_SCENE, 1}, Case{SceneMgr::HOME_SCENE, 2}}) {
    SCOPED_TRACE(c.scene);
    // Loading has no input of its own, so the kept pair made next is the only one the loaded scene
    // meets.
    LoadAndWait(SceneMgr::LOADING_SCENE);
    engine::Node* kept = engine::Node::Create("Kept");
    engine::Node::DontDestroyOnLoad(kept);
    auto* keptInput = kept->AddComponent<engine::EventSystem>();
    auto* keptListener = kept->AddComponent<engine::AudioListener>();
    LoadAndWait(c.scene);
    std::vector<engine::EventSystem*> inputs;
    for (auto* es : engine::EventSystem::FindAll())
      if (es->isActiveAndEnabled()) inputs.push_back(es);
    std::size_t listeners = 0;
    // Objects marked to survive loads live in a scene of their own, so searching only the active
    // scene would miss the kept listener.
    for (engine::Scene* scene : {&engine::SceneManager::DontDestroyOnLoadScene(), &engine::SceneManager::GetActiveScene()})
      for (engine::Node* root : scene->GetRootGameObjects())
        for (auto* l : root->GetComponentsInChildren<engine::AudioListener>(false))
          if (l->isActiveAndEnabled()) ++listeners;
    EXPECT_EQ(inputs.size(), c.activeInputs);
    EXPECT_EQ(listeners, c.activeInputs);
    ASSERT_FALSE(inputs.empty());
    // Of the two candidates the kept one has to survive; switching it off instead would leave no
    // input once the play scene is unloaded.
    EXPECT_EQ(inputs.front(), keptInput);
    EXPECT_TRUE(keptListener->isActiveAndEnabled());
    // Without this the kept pair would survive into the next round and raise its counts. The frame
    // lets the destruction take effect.
    engine::Node::Destroy(kept);
    Frames(1);
  }
}

}  // namespace
