/*
 * Registers the view stack's component types and applies the settings that all views share. Views
 * with their own fields first have their settings split, so the shared keys reach
 * ApplyViewSettings and the rest go to the view's reader.
 */
#include "ui/UIComponents.h"

#include "ui/AdaptWidgetComponents.h"
#include "ui/AnimateView.h"
#include "ui/BackKeyListener.h"
#include "ui/ClickEventBinding.h"

namespace {

void BindButton(engine::Ref<engine::Button>& field, const std::string& path, const engine::TemplateReader& reader) {
  // The path is copied into the callback but the field is held by reference, so the view must
  // still exist when the callback runs.
  reader.BindNode(path, [&field, path](engine::Node* node) {
    auto* button = node->GetComponent<engine::Button>();
    if (!button) throw engine::TemplateError("no Button at \"" + path + "\"");
    field = button;
  });
}

}  // namespace

void ApplyViewSettings(BaseView& view, const nlohmann::json& settings, const engine::TemplateReader& reader) {
  for (const auto& [key, value] : settings.items()) {
    if (key == "nativeAdType") {
      // The type test must come first, since get<int> throws its own error on a string; the range
      // test keeps the cast within the known values.
      if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 2)
        throw engine::TemplateError("nativeAdType: expected 0, 1 or 2");
      view.nativeAdType = static_cast<NativeAdType>(value.get<int>());
    } else if (key == "adParent") {
      if (!value.is_string()) throw engine::TemplateError("adParent: expected a node path");
      reader.BindNode(value.get<std::string>(), [&view](engine::Node* node) { view.adParent = node; });
    } else if (key == "maskBtn" || key == "closeBtn") {
      if (!value.is_string()) throw engine::TemplateError(key + ": expected a node path");
      BindButton(key == "maskBtn" ? view.mMaskBtn : view.mCloseBtn, value.get<std::string>(), reader);
    } else {
      throw engine::TemplateError("unknown setting \"" + key + "\"");
    }
  }
}

// Both outputs start as empty objects, so settings that are not an object yield no keys at all.
void SplitViewSettings(const nlohmann::json& settings, nlohmann::json& shared, nlohmann::json& own) {
  shared = nlohmann::json::object();
  own = nlohmann::json::object();
  if (!settings.is_object()) return;
  for (const auto& [key, value] : settings.items()) {
    // These keys must match those handled in ApplyViewSettings; one added only there would land in
    // own instead.
    const bool isShared = key == "nativeAdType" || key == "adParent" || key == "maskBtn" || key == "closeBtn";
    (isShared ? shared : own)[key] = value;
  }
}

void RegisterUIComponents() {
  RegisterViewComponent<BaseView>("BaseView");
  RegisterViewComponent<AnimateView>("AnimateView");
  engine::ComponentRegistry::Register<BackKeyListener>("BackKeyListener");
  RegisterClickEventBinding();
  RegisterAdaptWidgetComponents();
}
