#pragma once
// DialogView: the shared dialog. It shows a DialogContext's title, text and button labels;
// the ok button closes it as the ok choice, the centre button, the mask, the close button and
// a Pop by the program as the centre choice. One closing calls exactly one callback, at most
// once: when the exit starts, or when the exit animation has ended (isExitAnimCall). Each
// button and label is optional; the title's backing (titleRibbon) shows only with a title.

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "ui/AnimateView.h"
#include "ui/DialogContext.h"

class DialogView : public AnimateView {
public:
  engine::Ref<engine::Button> btnOk;
  engine::Ref<engine::Button> btnCenter;
  engine::Ref<engine::Text> txtTitle;
  engine::Ref<engine::Text> txtContent;
  engine::Ref<engine::Text> txtOk;
  engine::Ref<engine::Text> txtCenter;
  engine::Ref<engine::Node> titleRibbon;
  std::function<void()> onOk;
  std::function<void()> onCenter;
  // Which button closed the dialog: true for ok.
  bool isOk = false;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>& context) override;

  // The dialog context of the current showing, or nullptr.
  DialogContext* Context() const { return dynamic_cast<DialogContext*>(mContext.get()); }

  std::string TypeName() const override { return "DialogView"; }

private:
  void SetButtonsInteractable(bool interactable);
  void CallBack();

  // An exit whose callback waits for the end of the exit animation.
  bool callbackPending_ = false;
};
