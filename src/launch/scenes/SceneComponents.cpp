/*
 * Makes the two cover views available to templates and ties two scene names to their JSON files.
 * LoadingGameView takes three node fields from its settings, while SceneLoadingView is registered
 * without a field reader of its own.
 */
#include "launch/scenes/SceneComponents.h"

#include "launch/scenes/LoadingGameView.h"
#include "launch/scenes/SceneLoadingView.h"
#include "launch/scenes/SceneMgr.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "ui/UIComponents.h"

void RegisterSceneViews() {
  RegisterViewComponent<SceneLoadingView>("SceneLoadingView");
  RegisterViewComponent<LoadingGameView>("LoadingGameView", [](LoadingGameView& view, engine::SettingsReader& read) {
    BindField(read, "icon", view.icon);
    BindField(read, "centerBtn", view.centerBtn);
    BindField(read, "okBtn", view.okBtn);
  });
  engine::Templates::RegisterSceneTemplate(SceneMgr::LOADING_SCENE, "Scenes/Loading.json");
  engine::Templates::RegisterSceneTemplate(SceneMgr::HOME_SCENE, "Scenes/Home.json");
}
