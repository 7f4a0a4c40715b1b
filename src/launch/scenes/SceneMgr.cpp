/*
 * Turns scene requests into engine loads and reacts to the engine's scene notifications. The
 * asynchronous static calls start coroutine sequences on the single instance, which wait for the
 * load, handle the cover or the home view, and run the callback last. Initialize subscribes the
 * instance; from then on an active-scene change stores activeSceneName, which IsGame and IsHome
 * read when called without a name. A loaded scene is announced on the UI event bus, and the
 * instance's own listener there trims surplus event systems and audio listeners in play scenes.
 */
#include "launch/scenes/SceneMgr.h"

#include <memory>
#include <utility>
#include <vector>

#include "ads/AdTool.h"
#include "launch/scenes/SceneLoadingContext.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/sound/AudioListener.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/input/EventSystem.h"
#include "ui/ContextManager.h"
#include "ui/HUIEventManager.h"
#include "ui/UIManager.h"

std::string SceneMgr::activeSceneName;

namespace {

SceneMgr::GameHooks& Hooks() {
  // Built on first use, so a call made while other files' statics are being initialised still
  // finds it constructed.
  static SceneMgr::GameHooks hooks;
  return hooks;
}

// A host reset forgets the hooks and the active scene's name.
const bool kResetHooked = [] {
  engine::OnHostReset([] {
    Hooks() = {};
    SceneMgr::activeSceneName.clear();
  });
  return true;
}();

// Waits for an operation the engine accepted; a load that never completes holds the sequence.
engine::WaitUntil LoadDone(const std::shared_ptr<engine::AsyncOperation>& op) {
  // The lambda holds its own shared pointer, which keeps the operation alive while the sequence
  // waits.
  return engine::WaitUntil(std::function<bool()>([op] { return op->isDone(); }));
}

// The name and callback are taken by value so that they live in the coroutine's frame; references
// to the caller's arguments could dangle after the first wait.
engine::Sequence LoadSceneSequence(std::string sceneName, bool showLoading, std::function<void()> callback) {
  auto op = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
  if (!op) co_return;
  if (showLoading) {
    ContextManager::Instance().Push(std::make_shared<SceneLoadingContext>());
    op->SetAllowSceneActivation(false);
    // Waits one frame at most, and none if progress has already reached 0.9. Activation is held
    // back meanwhile and must be allowed again before LoadDone, which waits for the whole load.
    if (op->progress() < 0.9f) co_await engine::NextFrame();
    op->SetAllowSceneActivation(true);
    co_await LoadDone(op);
    // The cover is popped before the callback runs, so a view pushed by the callback does not end
    // up above it.
    ContextManager::Instance().Pop(UIType::SceneLoadingView, true);
  } else {
    co_await LoadDone(op);
  }
  if (callback) callback();
}

engine::Sequence DelayLoadToHomeSequence(float time, bool showHomeView, std::function<void()> callback) {
  if (time <= 0)
    co_await engine::EndOfFrame();
  else
    co_await engine::WaitSeconds(time);
  auto op = engine::SceneManager::LoadSceneAsync(SceneMgr::HOME_SCENE, engine::LoadSceneMode::Single);
  if (!op) co_return;
  co_await LoadDone(op);
  // The hook is looked up after the waits, so one installed during the load still counts. The
  // callback follows and finds the home context already pushed.
  if (showHomeView && Hooks().pushHome) Hooks().pushHome();
  if (callback) callback();
}

// Starts a sequence on the single instance; none is made once the app is quitting.
void RunOnInstance(engine::Sequence sequence) {
  if (SceneMgr* mgr = SceneMgr::Instance()) engine::Sequences::Start(mgr->Handle(), std::move(sequence));
}

template <class T>
void CollectEnabled(engine::Scene* scene, std::vector<T*>& out) {
  // Results are appended, so the order of calls decides the order of the list; a null scene adds
  // nothing.
  if (!scene) return;
  for (engine::Node* root : scene->GetRootGameObjects())
    for (T* found : root->GetComponentsInChildren<T>(false))
      if (found->isActiveAndEnabled()) out.push_back(found);
}

}  // namespace

void SceneMgr::SetGameHooks(GameHooks hooks) { Hooks() = std::move(hooks); }

void SceneMgr::Initialize() {
  // A second pass would subscribe the same handlers again.
  if (isInit) return;
  isInit = true;
  engine::Node::DontDestroyOnLoad(node());
  engine::SceneManager::sceneLoaded().Add({this, &SceneMgr::OnSceneLoaded});
  engine::SceneManager::activeSceneChanged().Add({this, &SceneMgr::OnActiveSceneChanged});
  engine::SceneManager::sceneUnloaded().Add({this, &SceneMgr::OnSceneUnloaded});
  HUIEventManager::Instance().AddUIEventListener(enUIEventID::UI_OnLoad_GameScene, {this, &SceneMgr::OnLoadedScene});
}

void SceneMgr::OnDestroy() {
  // An instance that was never initialised has nothing to unsubscribe.
  if (!isInit) return;
  engine::SceneManager::sceneLoaded().Remove({this, &SceneMgr::OnSceneLoaded});
  engine::SceneManager::activeSceneChanged().Remove({this, &SceneMgr::OnActiveSceneChanged});
  engine::SceneManager::sceneUnloaded().Remove({this, &SceneMgr::OnSceneUnloaded});
  // Asked first so that shutdown does not reach for an event bus that is already gone.
  if (HUIEventManager::HasInstance())
    HUIEventManager::Instance().RemoveUIEventListener(enUIEventID::UI_OnLoad_GameScene,
                                                      {this, &SceneMgr::OnLoadedScene});
}

bool SceneMgr::IsGame() { return IsGame(activeSceneName); }

bool SceneMgr::IsGame(const std::string& sceneName) {
  // Play scenes are found by exclusion: "GameLUMORA" counts, and so does a name nobody registered.
  // The empty name, held until the first active-scene change, does not.
  return !sceneName.empty() && sceneName != LAUNCHER_SCENE && sceneName != LOADING_SCENE && sceneName != HOME_SCENE;
}

bool SceneMgr::IsHome() { return IsHome(activeSceneName); }

bool SceneMgr::IsHome(const std::string& sceneName) { return sceneName == HOME_SCENE; }

void SceneMgr::LoadScene(const std::string& sceneName, const std::function<void()>& callback) {
  // Asked before the load because the call below reports nothing back here, and the callback must
  // not run for an unknown name.
  const bool known = engine::SceneManager::HasScene(sceneName);
  engine::SceneManager::LoadScene(sceneName);  // an unknown name is logged and loads nothing
  if (known && callback) callback();
}

void SceneMgr::LoadSceneAsync(const std::string& sceneName, bool showLoading, const std::function<void()>& callback) {
  RunOnInstance(LoadSceneSequence(sceneName, showLoading, callback));
}

void SceneMgr::DelayLoadToHome(float time, bool showHomeView, const std::function<void()>& callback) {
  // Requested before the sequence starts, so the ad request does not wait for the delay.
  AdTool::inst().RequestDefault(TO_HOME_PLACEMENT);
  RunOnInstance(DelayLoadToHomeSequence(time, showHomeView, callback));
}

GameType SceneMgr::CurrentGameType() {
  const GameHooks& hooks = Hooks();
  return hooks.gameType ? hooks.gameType() : GameType::UNKNOW;
}

void SceneMgr::OnEnterGameScene(const std::string& sceneName, GameType gameType) {
  engine::Log::Info("OnEnterGameScene:" + sceneName + "  " + GameTypeName(gameType));
  enterTime = static_cast<float>(engine::Time::realtimeSinceStartup());
}

void SceneMgr::OnLeaveGameScene(const std::string& sceneName, GameType gameType) {
  engine::Log::Info("OnLeaveGameScene:" + sceneName + "  " + GameTypeName(gameType));
}

void SceneMgr::OnLoadedScene(HUIEvent& uiEvent) {
  // The flag travels in the event, so a dispatch from elsewhere with isGameScene set triggers the
  // same trimming.
  if (uiEvent.m_eventParams.isGameScene) disableSingleComponent();
}

void SceneMgr::disableSingleComponent() {
  bool first = true;
  for (engine::EventSystem* eventSystem : engine::EventSystem::FindAll()) {
    if (!eventSystem->isActiveAndEnabled()) continue;
    // With active systems A, B and C, A stays and the nodes of B and C are switched off. Inactive
    // ones are skipped above without using up the first place.
    if (!first) eventSystem->node()->SetActive(false);
    first = false;
  }
  std::vector<engine::AudioListener*> listeners;
  // The kept scene is collected first, so a listener that survives loads wins over those of the
  // loaded scenes.
  CollectEnabled(&engine::SceneManager::DontDestroyOnLoadScene(), listeners);
  for (std::size_t i = 0; i < engine::SceneManager::sceneCount(); ++i)
    CollectEnabled(engine::SceneManager::GetSceneAt(i), listeners);
  // Only the component is disabled, not its node as above, so whatever else sits on that node
  // keeps running. With no listener or just one the loop does nothing.
  for (std::size_t i = 1; i < listeners.size(); ++i) listeners[i]->SetEnabled(false);
}

void SceneMgr::OnSceneLoaded(engine::Scene&, engine::LoadSceneMode) {
  stUIEventParams par;
  // Judged by the stored activeSceneName, not by the scene passed in, so the result depends on the
  // name OnActiveSceneChanged has recorded by then.
  par.isGameScene = IsGame();
  HUIEventManager::Instance().DispatchUIEvent(enUIEventID::UI_OnLoad_GameScene, par);
}

void SceneMgr::OnActiveSceneChanged(engine::Scene&, engine::Scene& to) {
  // Stored first, because the play-scene test and the log below use it.
  activeSceneName = to.name();
  const GameType gameType = CurrentGameType();
  if (IsGame(activeSceneName) && gameType != GameType::UNKNOW) OnEnterGameScene(activeSceneName, gameType);
  if (UIManager::HasInstance()) UIManager::Instance().SetUICameraClearFlags(engine::CameraClearFlags::Depth);
}

void SceneMgr::OnSceneUnloaded(engine::Scene&) {
  const GameType gameType = CurrentGameType();
  if (IsGame(activeSceneName) && gameType != GameType::UNKNOW) OnLeaveGameScene(activeSceneName, gameType);
}
