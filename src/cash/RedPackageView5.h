#pragma once
// RedPackageView5: the withdrawal form. The Alipay account, phone number and name the player
// gave before are filled in and locked. Binding an account (or a name) for the first time
// asks for confirmation, since neither can be changed later; a stored account and name send
// at once. Sending closes the form and asks the service for the withdrawal.
//
// What the player types is personal: it goes to the service and the stored account only,
// never to a log line or an analytics record.

#include <memory>
#include <string>

#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "cash/RedPackageViewBase.h"

class RedPackageView5 : public RedPackageViewBase {
public:
  static constexpr const char* NAME_EMPTY_TIP = "请输入姓名";
  static constexpr const char* ACCOUNT_EMPTY_TIP = "请输入支付宝账号";
  static constexpr const char* CONFIRM_TITLE = "提示";
  static constexpr const char* CONFIRM_ACCOUNT = "一台手机只可绑定一个支付宝账号，绑定之后不可更改，请确认是否正确。";
  static constexpr const char* CONFIRM_NAME = "提现账号姓名绑定后不可更改，请确认是否正确。";
  static constexpr const char* SENT_TIP = "提现成功,正在审核中";

  engine::Ref<engine::Button> continueBtn;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::InputField> zfbIF;
  engine::Ref<engine::InputField> contactIF;
  engine::Ref<engine::InputField> nameIF;
  engine::Ref<engine::Text> hintTxt;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;

  void OnContinueClick();
  void OnCloseClick() { UIPopSelf(); }
  void Send();

  std::string TypeName() const override { return "RedPackageView5"; }
};
