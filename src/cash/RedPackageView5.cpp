/*
 * Collects the payment details and submits a withdrawal. OnEnter loads the stored details into the
 * fields, OnContinueClick checks them and decides whether a confirmation is needed, and Send,
 * called directly or from the dialog, reads the fields and passes them to the service.
 */
#include "cash/RedPackageView5.h"

#include "cash/CashService.h"
#include "cash/CashViewSupport.h"
#include "ui/ContextManager.h"
#include "ui/DialogContext.h"
#include "util/GameUtil.h"

namespace {

// Fills the input with the stored value and locks it when there is one.
void Fill(const engine::Ref<engine::InputField>& ref, const std::string& stored) {
  engine::InputField* input = ref.get();
  if (!input) return;
  // The view is reused, so a lock from an earlier showing is lifted before the text is set. An
  // empty stored value leaves the field open for typing.
  input->SetReadOnly(false);
  input->SetTextWithoutNotify(stored);
  input->SetReadOnly(!stored.empty());
}

std::string TextOf(const engine::Ref<engine::InputField>& ref) {
  const engine::InputField* input = ref.get();
  return input ? input->text() : std::string();
}

}  // namespace

void RedPackageView5::OnInit() {
  AnimateView::OnInit();
  cashview::Wire(continueBtn, {this, &RedPackageView5::OnContinueClick}, true);
  cashview::Wire(closeBtn, {this, &RedPackageView5::OnCloseClick}, true);
}

void RedPackageView5::OnEnter(const std::shared_ptr<BaseContext>& context) {
  const TavikUserData& account = cashview::Account();
  Fill(zfbIF, account.alipay);
  Fill(contactIF, account.phoneNumber);
  Fill(nameIF, account.name);
  if (engine::Text* hint = hintTxt.get())
    hint->SetText(GameUtil::Format("恭喜提现{0}", TavikTools::GetMoneyString(account.redrawCash, false)));
  cashview::Interactable(continueBtn, true);
  RedPackageViewBase::OnEnter(context);
}

void RedPackageView5::OnContinueClick() {
  // Name and account are required, the name being checked first; the phone number is not checked
  // and may go out empty.
  if (TextOf(nameIF).empty()) {
    ContextManager::PushTip(NAME_EMPTY_TIP);
    return;
  }
  if (TextOf(zfbIF).empty()) {
    ContextManager::PushTip(ACCOUNT_EMPTY_TIP);
    return;
  }
  const TavikUserData& account = cashview::Account();
  // Holds a Ref instead of a bare this, since the view may be gone when the dialog is answered;
  // then nothing is sent.
  auto send = [view = engine::Ref<RedPackageView5>(this)] {
    if (RedPackageView5* form = view.get()) form->Send();
  };
  // One dialog at most: a missing stored account asks about the account even if the name is
  // missing too, and the name is asked about only when the account is stored.
  if (account.alipay.empty())
    DialogContext::PushDialog(CONFIRM_TITLE, CONFIRM_ACCOUNT, send, {}, &UIType::RedCommonDialog);
  else if (!account.name.empty())
    Send();
  else
    DialogContext::PushDialog(CONFIRM_TITLE, CONFIRM_NAME, send, {}, &UIType::RedCommonDialog);
}

void RedPackageView5::Send() {
  // The fields are copied before the form is popped, so the request does not depend on them
  // afterwards.
  const std::string payNumber = TextOf(zfbIF);
  const std::string phoneNumber = TextOf(contactIF);
  const std::string name = TextOf(nameIF);
  // Blocks a second tap while the form closes; OnEnter enables the button again.
  cashview::Interactable(continueBtn, false);
  ContextManager::Instance().Pop(UIType::RedPackageView5, true);
  TavikSDK::inst().PerformRedraw(payNumber, phoneNumber, name);
  ContextManager::PushTip(SENT_TIP);
}
