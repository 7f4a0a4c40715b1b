/*
 * Presents the account's balance and routes the player onwards. OnEnter copies the withdrawal
 * amount into MAX_MONEY, which then decides both the tint of the withdraw image and what
 * OnWithdrawClick does. The history list is fetched on demand: a tap subscribes and asks the
 * service, and the reply opens the list. OnExit drops that subscription, clears the banked amount
 * and sends the resume.
 */
#include "cash/RedPackageView3.h"

#include <vector>

#include "cash/CashService.h"
#include "cash/CashViewSupport.h"
#include "cash/RedPackageContexts.h"
#include "ui/DialogContext.h"
#include "ui/Message.h"
#include "ui/MsgType.h"
#include "util/GameUtil.h"

void RedPackageView3::OnInit() {
  AnimateView::OnInit();
  cashview::Wire(withdrawBtn, {this, &RedPackageView3::OnWithdrawClick}, true);
  cashview::Wire(historyBtn, {this, &RedPackageView3::OnHistoryClick}, true);
  cashview::Wire(closeBtn, {this, &RedPackageView3::OnCloseClick}, true);
  cashview::Wire(continueBtn, {this, &RedPackageView3::OnCloseClick}, true);
  // Taken once, before OnEnter can tint the image; read later, it could pick up noColor as the
  // default.
  if (engine::Image* image = withdrawImg.get()) defaultColor = image->color();
}

void RedPackageView3::OnEnter(const std::shared_ptr<BaseContext>& context) {
  const TavikUserData& account = cashview::Account();
  MAX_MONEY = account.redrawCash;
  if (engine::Text* hint = drawingHint.get())
    hint->SetText(GameUtil::Format("余额满{0}可提现", TavikTools::GetMoneyString(MAX_MONEY, true)));
  // Above zero only when a reward was just banked. Otherwise the banked line is hidden and the
  // balance is drawn 1.3 times larger.
  const bool banked = account.curRewardCash > 0;
  if (engine::Text* already = alreadtTxt.get()) {
    already->SetText(GameUtil::Format("{0}已存入", account.GetCurRewardStr()));
    already->node()->SetActive(banked);
  }
  if (engine::Text* balance = balanceTxt.get()) {
    balance->SetText(account.GetTotalCashStr());
    balance->node()->rect().SetLocalScale(banked ? engine::Vector2{1, 1} : engine::Vector2{1.3f, 1.3f});
  }
  cashview::Show(historyBtn, account.status == BaseConfig::STATUS_RED_REACH_FINISH ||
                                 account.status == BaseConfig::STATUS_RED_REACH_ING_AGAIN);
  if (engine::Image* image = withdrawImg.get()) image->SetColor(account.totalCash < MAX_MONEY ? noColor : defaultColor);
  RedPackageViewBase::OnEnter(context);
}

void RedPackageView3::OnExit(const std::shared_ptr<BaseContext>& context) {
  ListenHistory(false);
  // Without this, the next opening from the button would show the old reward as just banked.
  cashview::Account().curRewardCash = 0;
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_RESUME);
  AnimateView::OnExit(context);
}

void RedPackageView3::OnDestroy() {
  ListenHistory(false);
  AnimateView::OnDestroy();
}

void RedPackageView3::OnWithdrawClick() {
  const TavikUserData& account = cashview::Account();
  // A withdrawal under review has taken the balance: the notice says so, instead of asking
  // for a balance the player has already withdrawn.
  if (account.status == BaseConfig::STATUS_RED_REACH_ING) {
    cashview::CloseWithoutResume(UIType::RedPackageView3);
    RedPackageContext4::Push();
    return;
  }
  // Both values are in hundredths. With MAX_MONEY at 3000, a balance of 3000 opens the form, while
  // 2999 brings the dialog naming 30.00.
  if (account.totalCash >= MAX_MONEY) {
    cashview::CloseWithoutResume(UIType::RedPackageView3);
    RedPackageContext5::Push();
    return;
  }
  DialogContext::PushDialog("", GameUtil::Format(NOT_ENOUGH_TEXT, MAX_MONEY / 100.0), {}, {},
                            &UIType::RedPackageDialog);
}

void RedPackageView3::OnHistoryClick() {
  // Subscribes first so that an immediate reply is not missed; a repeated tap adds no second
  // listener.
  ListenHistory(true);
  TavikSDK::inst().RedrawHistory();
}

void RedPackageView3::OnRedrawHistory(const std::any& reply) {
  ListenHistory(false);
  // A reply without a list opens nothing. The list is copied into the context, which then no
  // longer depends on the reply.
  if (const auto* list = cashview::Payload<std::vector<RedrawHistoryData>>(reply))
    RedPackageHistoryContext::Push(*list);
}

void RedPackageView3::OnCloseClick() { UIPopSelf(); }

void RedPackageView3::ListenHistory(bool on) {
  if (on == listening_) return;
  const Message::Listener listener(this, &RedPackageView3::OnRedrawHistory);
  if (on)
    Message::AddListener(OPERATION::REDRAW_HISTORY, listener);
  else
    Message::RemoveListener(OPERATION::REDRAW_HISTORY, listener);
  listening_ = on;
}
