#pragma once
// SceneMgr: loads scenes (with or without the scene-loading cover), answers whether the
// active scene is the home or a play scene, runs the delayed return to home, and after a play
// scene loads leaves only one input event system and one audio listener active. One kept
// instance (MonoSingletionBase) survives every scene change; Initialize runs once.
//
// SceneMgr does not depend on the play library (which builds on it). The two things it needs
// from the game flow come through hooks the game flow installs with SetGameHooks:
//   gameType  the game flow's current game type (GameType::UNKNOW when none is set), used by
//             the enter/leave play-scene logs;
//   pushHome  pushes the home screen's context (DelayLoadToHome with showHomeView).
// Without hooks the game type counts as unset and no home context is pushed.

#include <functional>
#include <string>

#include "config/GameType.h"
#include "platform/scene/SceneManager.h"
#include "ui/HUIEvent.h"
#include "util/MonoSingleton.h"

namespace engine {
class Scene;
}

class SceneMgr : public MonoSingletionBase<SceneMgr> {
public:
  struct GameHooks {
    std::function<GameType()> gameType;
    std::function<void()> pushHome;
  };

  static constexpr const char* LOADING_SCENE = "Loading";
  static constexpr const char* HOME_SCENE = "Home";
  static constexpr const char* GAME_SCENE = "GameLUMORA";
  static constexpr const char* LAUNCHER_SCENE = "GameLauncher";
  static constexpr const char* TO_HOME_PLACEMENT = "ToHome";

  // Name of the current active scene, updated on every active-scene change.
  static std::string activeSceneName;

  static void SetGameHooks(GameHooks hooks);

  // Once per process: keeps the object across scene loads, subscribes to the engine's scene
  // notifications and to UI_OnLoad_GameScene on the UI event bus.
  void Initialize();

  static bool IsGame();
  static bool IsGame(const std::string& sceneName);
  static bool IsHome();
  static bool IsHome(const std::string& sceneName);

  // Loads the scene at once, then calls callback if given.
  static void LoadScene(const std::string& sceneName, const std::function<void()>& callback = {});
  // Loads over a few frames; with showLoading the scene-loading cover is on the stack from the
  // first frame of the load until the new scene is active. A name that is not registered
  // loads nothing (the engine logs it): no cover is pushed and callback is not called.
  static void LoadSceneAsync(const std::string& sceneName, bool showLoading,
                             const std::function<void()>& callback = {});
  // Requests the "ToHome" default ad, waits `time` scaled seconds (the end of the current
  // frame when time <= 0), loads "Home", pushes the home context when showHomeView, then calls
  // callback.
  static void DelayLoadToHome(float time, bool showHomeView, const std::function<void()>& callback = {});

  void OnEnterGameScene(const std::string& sceneName, GameType gameType);
  void OnLeaveGameScene(const std::string& sceneName, GameType gameType);
  void OnLoadedScene(HUIEvent& uiEvent);
  // Of the active input event systems every one but the oldest is deactivated; of the enabled
  // audio listeners (those kept across loads first, then each loaded scene's in order) every
  // one but the first is disabled.
  void disableSingleComponent();

  float enterTime = 0;
  bool isInit = false;

protected:
  void OnDestroy() override;

private:
  void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
  void OnActiveSceneChanged(engine::Scene& from, engine::Scene& to);
  void OnSceneUnloaded(engine::Scene& scene);
  static GameType CurrentGameType();
};
