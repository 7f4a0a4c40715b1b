/*
 * Runs a packet's flight as a chain of tween sequences. OnEnter drops the node into place, the
 * callback at its end calls FlyToButton, and that flight ends in Land, which closes the view and
 * records a waiting packet. With no node to move, OnEnter goes to Land at once.
 */
#include "cash/RedPackageFlyView.h"

#include "cash/CashService.h"
#include "cash/RedPackageButton.h"
#include "cash/RedPacketManager.h"
#include "platform/tween/Tween.h"

void RedPackageFlyView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  RedPackageViewBase::OnEnter(context);
  engine::Node* root = rootObj.get();
  if (!root) {
    Land();
    return;
  }
  engine::Tweens::Kill(Handle());
  engine::Tweens::Kill(root->Handle());
  // The view is reused, so position and scale are reset; the last flight left the node at a tenth
  // of its size.
  root->rect().SetAnchoredPosition(orgPos + engine::Vector2{0, DROP_HEIGHT});
  root->rect().SetLocalScale(orgScale);
  auto drop = engine::Tweens::Sequence(Handle());
  drop.Append(engine::DOAnchorPos(root, orgPos, ENTER_TIME)).AppendCallback([this] { FlyToButton(); });
}

void RedPackageFlyView::FlyToButton() {
  // Looked up after the drop, since the button can change or be hidden meanwhile.
  RedPackageButton* button = RedPacketManager::GetSingleton().redPackageButton.get();
  if (!button || !button->node()->activeInHierarchy()) {
    UIPopSelf();
    return;
  }
  engine::Node* root = rootObj.get();
  const engine::Vector2 target = button->node()->rect().position();
  auto fly = engine::Tweens::Sequence(Handle());
  fly.AppendInterval(WAIT_TIME)
      .Append(engine::DOMove(root, target, MOVE_TIME))
      .Join(engine::DOScale(root, END_SCALE, MOVE_TIME))
      .AppendCallback([this] { Land(); });
}

void RedPackageFlyView::Land() {
  UIPopSelf();
  TavikUserData& account = cashview::Account();
  account.hasUnopenReward = true;
  account.SaveData();
  RedPacketManager::GetSingleton().OnRedPacketDismiss("true|false", false);
}
