#pragma once
// The component types of the view stack, for templates: "BaseView" and "AnimateView" with
// their settings "nativeAdType" (0 none, 1 banner, 2 level complete), "adParent", "maskBtn"
// and "closeBtn" (node paths; the nodes carry the buttons). Views of the game register their
// own classes with ApplyViewSettings so that they take the same settings. Also
// "BackKeyListener" and "ClickEventBinding".

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/WidgetSettings.h"
#include "ui/BaseView.h"

void ApplyViewSettings(BaseView& view, const nlohmann::json& settings, const engine::TemplateReader& reader);

template <class T>
void RegisterViewComponent(const std::string& name) {
  engine::ComponentRegistry::Register<T>(
      name, [](T& view, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        ApplyViewSettings(view, settings, reader);
      });
}

// A view class with fields of its own: the shared view settings go to ApplyViewSettings, the
// rest to `own`, which reads them (node paths of the view's widgets through BindField); an
// unknown key is an error.
template <class T>
using ViewFieldsReader = std::function<void(T&, engine::SettingsReader&)>;

// Splits a view's template settings into the shared view settings and the view's own.
void SplitViewSettings(const nlohmann::json& settings, nlohmann::json& shared, nlohmann::json& own);

template <class T>
void RegisterViewComponent(const std::string& name, ViewFieldsReader<T> own) {
  engine::ComponentRegistry::Register<T>(
      name, [name, own](T& view, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        nlohmann::json shared, fields;
        SplitViewSettings(settings, shared, fields);
        ApplyViewSettings(view, shared, reader);
        engine::SettingsReader read(name, fields, reader);
        if (own) own(view, read);
        read.Finish();
      });
}

// A field holding the node at a path, or a component of type C found on it.
inline void BindField(engine::SettingsReader& read, const std::string& key, engine::Ref<engine::Node>& field) {
  read.BindNode(key, [&field](engine::Node* n) { field = n; });
}
template <class C>
void BindField(engine::SettingsReader& read, const std::string& key, const char* typeName, engine::Ref<C>& field) {
  read.BindComponent<C>(key, typeName, [&field](C* c) { field = c; });
}

void RegisterUIComponents();
