/*
 * Fills the review notice from the account each time it is entered, then lets the base show it.
 * Its two buttons both just close it.
 */
#include "cash/RedPackageView4.h"

#include "cash/CashService.h"
#include "cash/CashViewSupport.h"
#include "platform/io/Settings.h"
#include "util/GameUtil.h"

void RedPackageView4::OnInit() {
  AnimateView::OnInit();
  cashview::Wire(continueBtn, {this, &RedPackageView4::OnCloseClick}, true);
  cashview::Wire(closeBtn, {this, &RedPackageView4::OnCloseClick}, true);
}

void RedPackageView4::OnEnter(const std::shared_ptr<BaseContext>& context) {
  const TavikUserData& account = cashview::Account();
  cashview::Show(alreadtTxt, false);
  if (engine::Text* balance = balanceTxt.get()) balance->SetText(account.GetTotalCashStr());
  // The withdrawal amount, not the balance; both hints use it.
  const std::string amount = TavikTools::GetMoneyString(account.redrawCash, false);
  if (engine::Text* hint = hintTxt.get()) hint->SetText(GameUtil::Format("余额满{0}可提现", amount));
  // The address is read from the settings at each showing and put after the sentence.
  if (engine::Text* hint = hintTxt2.get())
    hint->SetText(GameUtil::Format("你有一笔{0}提现正在审核处理中，若账号有误请联系", amount) +
                  engine::Settings::GetString(SUPPORT_EMAIL_SETTING));
  RedPackageViewBase::OnEnter(context);
}
