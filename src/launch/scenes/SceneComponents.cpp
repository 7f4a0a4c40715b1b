#include "launch/scenes/SceneComponents.h"

#include <map>
#include <string>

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
        const std::map<std::string, engine::Ref<engine::Node> LoadingGameView::*> fields = {
            {"icon", &LoadingGameView::icon}, {"centerBtn", &LoadingGameView::centerBtn}, {"okBtn", &LoadingGameView::okBtn}};
        nlohmann::json shared = nlohmann::json::object();  // the settings every view takes
        for (const auto& [key, value] : settings.items()) {
          auto field = fields.find(key);
          if (field == fields.end()) {
            shared[key] = value;
            continue;
          }
          if (!value.is_string()) throw engine::TemplateError(key + ": expected a node path");
          auto member = field->second;
          reader.BindNode(value.get<std::string>(), [&view, member](engine::Node* node) { view.*member = node; });
        }
        ApplyViewSettings(view, shared, reader);
      });
  engine::Templates::RegisterSceneTemplate(SceneMgr::LOADING_SCENE, "Scenes/Loading.json");
  engine::Templates::RegisterSceneTemplate(SceneMgr::HOME_SCENE, "Scenes/Home.json");
}
