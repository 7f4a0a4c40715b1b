/*
 * Shows the reward held in the account and banks it on OK. OnEnter fills the texts before the base
 * shows the view; OnOkClick reports the amount, performs the reward, refreshes the button's
 * balance and goes on to the wallet.
 */
#include "cash/RedPackageView2.h"

#include "cash/CashService.h"
#include "cash/CashViewSupport.h"
#include "cash/RedPackageContexts.h"
#include "cash/RedPacketManager.h"
#include "platform/widgets/Image.h"
#include "util/GameUtil.h"

void RedPackageView2::OnInit() {
  AnimateView::OnInit();
  cashview::Wire(okBtn, {this, &RedPackageView2::OnOkClick}, true);
}

void RedPackageView2::OnEnter(const std::shared_ptr<BaseContext>& context) {
  if (engine::Button* close = closeBtn.get()) {
    close->node()->SetActive(true);
    close->SetInteractable(false);
    if (auto* image = close->node()->GetComponent<engine::Image>()) image->SetColor({1, 1, 1, 1});
  }
  cashview::Interactable(okBtn, true);
  const TavikUserData& account = cashview::Account();
  if (engine::Text* hint = hintTxt.get())
    hint->SetText(GameUtil::Format("余额满{0}可提现", TavikTools::GetMoneyString(account.redrawCash, true)));
  if (engine::Text* amount = txt.get()) amount->SetText(account.GetCurRewardStr());
  RedPackageViewBase::OnEnter(context);
}

void RedPackageView2::OnOkClick() {
  cashview::Interactable(okBtn, false);
  TavikUserData& account = cashview::Account();
  // Reported before PerformReward, while curRewardCash is still the amount shown; 150 is sent as
  // 1.5.
  RedPacketManager::SendRedSaveSendEvent(static_cast<float>(account.curRewardCash / 100.0), "SAVE_RED");
  TavikSDK::inst().PerformReward();
  // account is a reference, so a change PerformReward makes at once is already in this text.
  RedPacketManager::GetSingleton().OnRedPacketRefreshAmount(account.GetTotalCashStr());
  cashview::CloseWithoutResume(UIType::RedPackageView2);
  RedPackageContext3::Push();
}
