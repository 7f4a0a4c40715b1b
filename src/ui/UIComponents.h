#pragma once
// The component types of the view stack, for templates: "BaseView" and "AnimateView" with
// their settings "nativeAdType" (0 none, 1 banner, 2 level complete), "adParent", "maskBtn"
// and "closeBtn" (node paths; the nodes carry the buttons). Views of the game register their
// own classes with ApplyViewSettings so that they take the same settings. Also
// "BackKeyListener" and "ClickEventBinding".

#include <nlohmann/json.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "ui/BaseView.h"

void ApplyViewSettings(BaseView& view, const nlohmann::json& settings, const engine::TemplateReader& reader);

template <class T>
void RegisterViewComponent(const std::string& name) {
  engine::ComponentRegistry::Register<T>(
      name, [](T& view, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        ApplyViewSettings(view, settings, reader);
      });
}

void RegisterUIComponents();
