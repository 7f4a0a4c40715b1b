/*
 * Registers four view components, tying the setting keys used in templates to members of each
 * view. Every registration pairs a type name with a function that receives the view and a settings
 * reader and binds one key per widget. The keys are part of the template format, so renaming one
 * here means changing the templates as well.
 */
#include "ui/DialogViews.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/DialogView.h"
#include "ui/LoadingTipView.h"
#include "ui/NetworkErrorView.h"
#include "ui/TipView.h"
#include "ui/UIComponents.h"

void RegisterDialogViews() {
  RegisterViewComponent<DialogView>("DialogView", [](DialogView& view, engine::SettingsReader& read) {
    BindField(read, "btnOk", "Button", view.btnOk);
    BindField(read, "btnCenter", "Button", view.btnCenter);
    BindField(read, "txtTitle", "Text", view.txtTitle);
    BindField(read, "txtContent", "Text", view.txtContent);
    BindField(read, "txtOk", "Text", view.txtOk);
    BindField(read, "txtCenter", "Text", view.txtCenter);
    BindField(read, "titleRibbon", view.titleRibbon);
  });
  RegisterViewComponent<TipView>("TipView", [](TipView& view, engine::SettingsReader& read) {
    BindField(read, "contextTxt", "Text", view.contextTxt);
    BindField(read, "canvasGroup", "CanvasGroup", view.canvasGroup);
    // Bound without a component name because panel refers to a node itself, while the keys around
    // it name the component expected there.
    BindField(read, "panel", view.panel);
    BindField(read, "fitter", "ContentSizeFitter", view.fitter);
  });
  RegisterViewComponent<LoadingTipView>("LoadingTipView", [](LoadingTipView& view, engine::SettingsReader& read) {
    BindField(read, "btnOk", "Button", view.btnOk);
    BindField(read, "btnCenter", "Button", view.btnCenter);
  });
  RegisterViewComponent<NetworkErrorView>("NetworkErrorView", [](NetworkErrorView& view, engine::SettingsReader& read) {
    BindField(read, "btnPlay", "Button", view.btnPlay);
  });
}
