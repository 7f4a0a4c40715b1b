#pragma once
// RedPackageView4: a withdrawal is under review. It shows the balance, the withdrawal amount
// and the support address (the setting "supportEmail") to write to when the account given
// was wrong.

#include <memory>
#include <string>

#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "cash/RedPackageViewBase.h"

class RedPackageView4 : public RedPackageViewBase {
public:
  static constexpr const char* SUPPORT_EMAIL_SETTING = "supportEmail";

  engine::Ref<engine::Button> continueBtn;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Text> alreadtTxt;
  engine::Ref<engine::Text> balanceTxt;
  engine::Ref<engine::Text> hintTxt;
  engine::Ref<engine::Text> hintTxt2;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnCloseClick() { UIPopSelf(); }

  std::string TypeName() const override { return "RedPackageView4"; }
};
