#include "ui/DialogViews.h"

#include <functional>
#include <map>
#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "ui/DialogView.h"
#include "ui/LoadingTipView.h"
#include "ui/NetworkErrorView.h"
#include "ui/TipView.h"
#include "ui/UIComponents.h"

namespace {

template <class View>
using FieldBinder = std::function<void(View& view, const std::string& path, const engine::TemplateReader& reader)>;

template <class View>
using Fields = std::map<std::string, FieldBinder<View>>;

// A field holding a component found on the node at the path.
template <class View, class C>
FieldBinder<View> ComponentField(engine::Ref<C> View::*member, const char* typeName) {
  return [member, typeName](View& view, const std::string& path, const engine::TemplateReader& reader) {
    reader.BindNode(path, [&view, member, typeName, path](engine::Node* node) {
      C* component = node->GetComponent<C>();
      if (!component) throw engine::TemplateError(std::string("no ") + typeName + " at \"" + path + "\"");
      view.*member = component;
    });
  };
}

template <class View>
FieldBinder<View> NodeField(engine::Ref<engine::Node> View::*member) {
  return [member](View& view, const std::string& path, const engine::TemplateReader& reader) {
    reader.BindNode(path, [&view, member](engine::Node* node) { view.*member = node; });
  };
}

// The view's own fields are read here; every other setting goes to the shared view settings.
template <class View>
void RegisterWithFields(const std::string& name, Fields<View> fields) {
  engine::ComponentRegistry::Register<View>(
      name, [fields = std::move(fields)](View& view, const nlohmann::json& settings,
                                         const engine::TemplateReader& reader) {
        nlohmann::json shared = nlohmann::json::object();
        for (const auto& [key, value] : settings.items()) {
          auto field = fields.find(key);
          if (field == fields.end()) {
            shared[key] = value;
            continue;
          }
          if (!value.is_string()) throw engine::TemplateError(key + ": expected a node path");
          field->second(view, value.template get<std::string>(), reader);
        }
        ApplyViewSettings(view, shared, reader);
      });
}

}  // namespace

void RegisterDialogViews() {
  RegisterWithFields<DialogView>("DialogView", {
                                                   {"btnOk", ComponentField(&DialogView::btnOk, "Button")},
                                                   {"btnCenter", ComponentField(&DialogView::btnCenter, "Button")},
                                                   {"txtTitle", ComponentField(&DialogView::txtTitle, "Text")},
                                                   {"txtContent", ComponentField(&DialogView::txtContent, "Text")},
                                                   {"txtOk", ComponentField(&DialogView::txtOk, "Text")},
                                                   {"txtCenter", ComponentField(&DialogView::txtCenter, "Text")},
                                               });
  RegisterWithFields<TipView>("TipView", {
                                             {"contextTxt", ComponentField(&TipView::contextTxt, "Text")},
                                             {"canvasGroup", ComponentField(&TipView::canvasGroup, "CanvasGroup")},
                                             {"panel", NodeField(&TipView::panel)},
                                             {"fitter", ComponentField(&TipView::fitter, "ContentSizeFitter")},
                                         });
  RegisterWithFields<LoadingTipView>("LoadingTipView",
                                     {
                                         {"btnOk", ComponentField(&LoadingTipView::btnOk, "Button")},
                                         {"btnCenter", ComponentField(&LoadingTipView::btnCenter, "Button")},
                                     });
  RegisterWithFields<NetworkErrorView>("NetworkErrorView",
                                       {
                                           {"btnPlay", ComponentField(&NetworkErrorView::btnPlay, "Button")},
                                       });
}
