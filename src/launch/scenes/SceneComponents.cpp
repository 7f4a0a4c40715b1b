#include "launch/scenes/SceneComponents.h"

#include "launch/scenes/LoadingGameView.h"
#include "launch/scenes/SceneLoadingView.h"
#include "launch/scenes/SceneMgr.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "ui/UIComponents.h"

void RegisterSceneViews() {
  RegisterViewComponent<SceneLoadingView>("SceneLoadingView");
  engine::ComponentRegistry::Register<LoadingGameView>(
      "LoadingGameView", [](LoadingGameView& view, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        ApplyViewSettings(view, settings, reader);
        auto bind = [&](const char* key, engine::Ref<engine::Node>& field) {
          if (settings.contains(key))
            reader.BindNode(settings.at(key).get<std::string>(), [&field](engine::Node* node) { field = node; });
        };
        bind("icon", view.icon);
        bind("centerBtn", view.centerBtn);
        bind("okBtn", view.okBtn);
      });
  engine::Templates::RegisterSceneTemplate(SceneMgr::LOADING_SCENE, "Scenes/Loading.json");
  engine::Templates::RegisterSceneTemplate(SceneMgr::HOME_SCENE, "Scenes/Home.json");
}
