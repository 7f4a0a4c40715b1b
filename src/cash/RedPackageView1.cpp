/*
 * Takes a packet from offer to reply. OnEnter marks the packet as waiting, OnOpenClick chooses
 * between the free packet and a video, and both ways end in SendQuireReward, which subscribes and
 * then asks the service. OnQueryReward ends the subscription and either leaves the packet waiting
 * or moves on to the amount won.
 */
#include "cash/RedPackageView1.h"

#include "cash/CashService.h"
#include "cash/CashViewSupport.h"
#include "cash/RedPackageContexts.h"
#include "cash/RedPacketManager.h"
#include "cash/RedPacketVideo.h"
#include "platform/core/Log.h"
#include "progress/GameData.h"
#include "ui/Message.h"

void RedPackageView1::OnInit() {
  AnimateView::OnInit();
  cashview::Wire(closeBtn, {this, &RedPackageView1::OnCloseClick}, true);
  cashview::Wire(openRedPackageBtn, {this, &RedPackageView1::OnOpenClick}, true);
  if (engine::Button* open = openRedPackageBtn.get()) PlayBreathAnim(open->node(), 1);
}

void RedPackageView1::OnEnter(const std::shared_ptr<BaseContext>& context) {
  if (auto* offer = dynamic_cast<RedPackageContext1*>(context.get())) source = offer->source;
  TavikUserData& account = cashview::Account();
  // Set and saved on showing, before a tap, so a packet closed unopened still counts as waiting.
  account.hasUnopenReward = true;
  account.SaveData();
  cashview::Interactable(openRedPackageBtn, true);
  cashview::Interactable(closeBtn, true);
  RedPackageViewBase::OnEnter(context);
}

void RedPackageView1::OnExit(const std::shared_ptr<BaseContext>& context) {
  Listen(false);
  AnimateView::OnExit(context);
}

void RedPackageView1::OnDestroy() {
  Listen(false);
  AnimateView::OnDestroy();
}

void RedPackageView1::OnCloseClick() {
  // "true|false" keeps the button animating; the second argument asks for a resume, which the
  // manager sends only while a stage is started.
  RedPacketManager::GetSingleton().OnRedPacketDismiss("true|false", true);
  UIPopSelf();
}

void RedPackageView1::OnOpenClick() {
  GameData& player = GameData::Instance();
  if (player.HasFreeRedPack()) {
    SendQuireReward(true);
    // The free packet is used up once the request is sent, not when the reply arrives.
    player.SetHasFreeRedPack(false);
    player.SaveData(true);
    return;
  }
  if (!RedPacketVideo::IsRewardAvaiable(true)) {
    // No video is ready: one is requested and the button stays enabled for another tap.
    RedPacketVideo::RequestReward("ClickOpen");
    return;
  }
  // The play under this screen stays paused after the video: the screens that follow resume
  // it when the last of them closes.
  const bool shown = RedPacketVideo::ShowVideo(
      source, [] { engine::Log::Info("Red OnReward"); }, {}, [] { engine::Log::Info("Red OnFalid"); }, false);
  if (shown) SendQuireReward(false);
}

void RedPackageView1::SendQuireReward(bool isFree) {
  // Stays disabled until the next OnEnter, so a second tap cannot send a second query.
  cashview::Interactable(openRedPackageBtn, false);
  // Subscribed before the query, so that even an immediate reply is heard.
  Listen(true);
  envsource = std::string("ClickOpen") + (isFree ? "_Free" : "_AD");
  TavikSDK::inst().QueryReward();
  RedPacketManager::SendRedOpenSendEvent(envsource);
}

void RedPackageView1::OnQueryReward(const std::any& reply) {
  Listen(false);
  const BaseResponseInfo* info = cashview::Payload<BaseResponseInfo>(reply);
  RedPacketManager& manager = RedPacketManager::GetSingleton();
  if (!info) {
    // The packet stays waiting: the button offers it again.
    manager.OnRedPacketDismiss("true|false", false);
    UIPopSelf();
    return;
  }
  manager.OnRedPacketDismiss("true|true", true);
  // credit counts hundredths: 250 is reported as 2.5.
  RedPacketManager::SendRedOpenFinishEvent(static_cast<float>(info->credit / 100.0), envsource, "success");
  cashview::CloseWithoutResume(UIType::RedPackageView1);
  RedPackageContext2::Push();
}

void RedPackageView1::Listen(bool on) {
  // Keeps adding and removing paired, so OnExit and OnDestroy may both call Listen(false).
  if (on == listening_) return;
  const Message::Listener listener(this, &RedPackageView1::OnQueryReward);
  if (on)
    Message::AddListener(OPERATION::QUERY_REWARD, listener);
  else
    Message::RemoveListener(OPERATION::QUERY_REWARD, listener);
  listening_ = on;
}
