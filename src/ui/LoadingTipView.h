#pragma once
// LoadingTipView: the small cover shown while a world's content versions are compared. It
// shows itself (and its native ad slot) on enter and hides on exit; its ok and centre
// buttons, each optional, close it.

#include <string>

#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "ui/BaseView.h"

class LoadingTipView : public BaseView {
public:
  engine::Ref<engine::Button> btnOk;
  engine::Ref<engine::Button> btnCenter;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;

  std::string TypeName() const override { return "LoadingTipView"; }
};
