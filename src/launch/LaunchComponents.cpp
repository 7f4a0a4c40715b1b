/*
 * One call makes three component types known to the template reader and ties the launcher scene's
 * name to its JSON file.
 */
#include "launch/LaunchComponents.h"

#include "launch/FirstScene.h"
#include "launch/GameLaunch.h"
#include "launch/LauncherView.h"
#include "launch/scenes/SceneMgr.h"
#include "platform/scene/Template.h"

void RegisterLaunchComponents() {
  RegisterFirstScene();
  RegisterGameLaunch();
  RegisterLauncherView();
  engine::Templates::RegisterSceneTemplate(SceneMgr::LAUNCHER_SCENE, "Scenes/GameLauncher.json");
}
