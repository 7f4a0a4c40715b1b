#pragma once
// RedPackageView2: the amount won. The packet must be banked: the close button shows but
// takes no tap; OK banks it with the service and opens the wallet.

#include <memory>
#include <string>

#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "cash/RedPackageViewBase.h"

class RedPackageView2 : public RedPackageViewBase {
public:
  engine::Ref<engine::Button> okBtn;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Text> txt;
  engine::Ref<engine::Text> hintTxt;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnOkClick();

  std::string TypeName() const override { return "RedPackageView2"; }
};
