/*
 * Decides when a red packet is offered and keeps the one registered button in step with the
 * account. A stage start draws a trigger index, spot clicks count towards it, and a click on that
 * spot, a stage's completion or a press of the button leads to TryShowRedPacket, which picks the
 * screen. The screens report back through OnRedPacketDismiss and OnRedPacketRefreshAmount.
 * isStageStarted, set and cleared by the stage calls, gates the manager's own pause and resume
 * messages. The Send functions at the end build the analytics records.
 */
#include "cash/RedPacketManager.h"

#include <utility>
#include <vector>

#include "analytics/AnalyticsTool.h"
#include "analytics/RemoteConfig.h"
#include "analytics/RemoteHelper.h"
#include "analytics/TavikConfig.h"
#include "cash/CashService.h"
#include "cash/RedPackageButton.h"
#include "cash/RedPackageContexts.h"
#include "cash/RedPacketRules.h"
#include "cash/RedPacketVideo.h"
#include "platform/core/Log.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Node.h"
#include "progress/GameData.h"
#include "ui/ContextManager.h"
#include "ui/Message.h"
#include "ui/MsgType.h"
#include "util/GameUtil.h"

namespace {

// A function-local static is created on first use, so a provider can be set however early the call
// comes.
RedPacketManager::LevelProvider& Levels() {
  static RedPacketManager::LevelProvider provider;
  return provider;
}

bool IsLoggedIn() { return TavikSDK::inst().isLogin; }

using cashview::Account;

}  // namespace

void RedPacketManager::Init() { TavikSDK::inst().Login(); }

bool RedPacketManager::IsRedPacketWorking() const { return TavikSDK::inst().isEnable; }

void RedPacketManager::OnStageStart(int levelId, int spotCount, int mode) {
  isStageStarted = true;
  shownRedPacketOnSpotItem = false;
  // Starts at -1 because each click adds one before comparing: the first click of a stage is index
  // 0, the third is index 2.
  currentStageFoundSpotCount = -1;
  engine::Log::Info(GameUtil::Format("RedPacket OnStageStart level:{0} spots:{1} mode:{2} working:{3}",
                                     std::vector<FormatArg>{levelId, spotCount, mode, IsRedPacketWorking()}));
  if (!IsRedPacketWorking()) {
    // Replaces an index drawn for an earlier stage.
    triggerIndex = -1;
    SetRedPacketButtonActive(false);
    return;
  }
  if (!IsLoggedIn()) {
    // Logs in only once the remote config is there; otherwise this branch just requests the config
    // and sends no login itself.
    if (RemoteConfig::Instance().isInited)
      Init();
    else
      engine::Sequences::Start(Handle(), RemoteHelper::inst().RequestRemoteConfig({}));
  }
  SetRedPacketButtonAnimate(Account().hasUnopenReward);
  // Drawn once per stage, so the spot that brings a packet is fixed before the first click.
  triggerIndex = redpacket::DrawTriggerIndex(spotCount, random_);
}

void RedPacketManager::OnSpotItemClickItem(int spotIndex, int spotCount) {
  engine::Log::Info(GameUtil::Format(
      "Android OnClickItem! {0}/{1}, spot count {2}, shownRedPacketOnSpotItem {3}",
      std::vector<FormatArg>{spotIndex, currentStageFoundSpotCount + 1, spotCount, shownRedPacketOnSpotItem}));
  currentStageFoundSpotCount += 1;
  // At most one spot offer is taken per stage; clicks are still counted after it.
  if (shownRedPacketOnSpotItem) return;
  // TryShowRedPacket runs only on the trigger spot. If it returns false, as before the login, the
  // flag stays clear.
  if (redpacket::IsTriggerSpot(triggerIndex, currentStageFoundSpotCount, spotCount) &&
      TryShowRedPacket(true, true, "ClickSpot"))
    shownRedPacketOnSpotItem = true;
}

void RedPacketManager::OnStageComplete(int levelId, bool isTimeout, int mode) {
  // Cleared first: until the next stage starts, PauseGame and ResumeGame only log.
  isStageStarted = false;
  engine::Log::Info(GameUtil::Format("RedPacket OnStageComplete level:{0} timeout:{1} mode:{2} working:{3}",
                                     std::vector<FormatArg>{levelId, isTimeout, mode, IsRedPacketWorking()}));
  if (!IsRedPacketWorking()) {
    SetRedPacketButtonActive(false);
    return;
  }
  if (redpacket::OffersOnComplete(levelId, isTimeout, RemoteConfig::Instance().levelLimitFinishLevelRed))
    TryShowRedPacket(true, true, "LevelComplete");
  // TryShowRedPacket stops the animation, so it is set again here from the waiting flag.
  SetRedPacketButtonAnimate(Account().hasUnopenReward);
}

// Offers a packet, or the wallet when canOpen is false. isNew tells a fresh packet from a press of
// the button. The result is false only when the feature is off or the player is not logged in;
// true means the offer was handled, even if the chance check opened no screen.
bool RedPacketManager::TryShowRedPacket(bool canOpen, bool isNew, const std::string& source) {
  if (!IsRedPacketWorking()) return false;
  if (!IsLoggedIn()) {
    // Only a press of the button gets the tip; an offer made by the game fails silently.
    if (!isNew) ContextManager::PushTip(NOT_LOGIN_TIP);
    return false;
  }
  bool opened = false;
  if (!canOpen) {
    RedPackageContext3::Push();
    opened = true;
  } else if (CheckChance(isNew)) {
    const bool hasFree = GameData::HasInstance() && GameData::Instance().HasFreeRedPack();
    // Requested now, not at the tap on open, to give the video time to load while the player looks
    // at the packet.
    if (!RedPacketVideo::IsRewardAvaiable(!hasFree)) RedPacketVideo::RequestReward(source);
    // A new packet does not replace one that is waiting but flies to the button. A press has isNew
    // false and so opens the waiting one.
    if (isNew && Account().hasUnopenReward)
      RedPackageFlyContext::Push();
    else
      RedPackageContext1::Push(source);
    opened = true;
    SendRedGetEvent(source);
  }
  SetRedPacketButtonAnimate(false);
  if (opened) PauseGame();
  return true;
}

bool RedPacketManager::CheckChance(bool isNew) {
  // A packet the player asks for by pressing the button is not left to chance.
  if (!isNew) return true;
  const TavikConfig& config = TavikConfig::inst();
  const int totalCash = Account().totalCash;
  // totalCash is in hundredths and ControlStep1Lv in whole units. With a level of 20, a balance of
  // 1999 passes without a draw, while 2000 goes on to the random draw.
  if (totalCash / 100.0 < config.ControlStep1Lv) return true;
  const float r = std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
  engine::Log::Info(GameUtil::Format("Red Chance = {0}", r));
  return redpacket::CheckChance(isNew, totalCash, config, r);
}

void RedPacketManager::PauseGame() {
  if (!isStageStarted) {
    engine::Log::Info("Game not started when trying to invke pause!");
    return;
  }
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_PAUSE);
}

void RedPacketManager::ResumeGame() {
  if (!isStageStarted) {
    engine::Log::Info("Game not started when trying to invke resume!");
    return;
  }
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_RESUME);
}

void RedPacketManager::OnRedPacketClick(bool canOpen) { TryShowRedPacket(canOpen, false, "ClickRedBtn"); }

void RedPacketManager::OnRedPacketCreateUi() { engine::Log::Info("RedPacket OnRedPacketCreateUi"); }

void RedPacketManager::OnRedPacketPauseUi() { engine::Log::Info("RedPacket OnRedPacketPauseUi"); }

void RedPacketManager::OnRedPacketDestroyUi() { redPackageButton = {}; }

void RedPacketManager::OnRedPacketResumeUi(RedPackageButton* btn) {
  // One button is tracked at a time: the last one to resume takes over, and the others get no more
  // updates.
  redPackageButton = engine::Ref<RedPackageButton>(btn);
  RefreshButton();
  // Before the login the button shows the stored balance; a press tells the player to wait.
  if (!IsLoggedIn()) ListenToLogin(true);
}

void RedPacketManager::OnStartUser(const std::any&) {
  // One login is enough; the next resume before a login subscribes again.
  ListenToLogin(false);
  if (IsRedPacketWorking()) RefreshButton();
}

// Brings visibility, balance and animation in line with the service and account. When the feature
// is off, the button is hidden and its text and animation are left alone.
void RedPacketManager::RefreshButton() {
  const bool working = IsRedPacketWorking();
  SetRedPacketButtonActive(working);
  if (!working) return;
  SetRedPacketButtonText(Account().GetTotalCashStr());
  SetRedPacketButtonAnimate(Account().hasUnopenReward);
}

void RedPacketManager::ListenToLogin(bool listen) {
  // Screens can resume several times before the login; this check keeps it to one listener.
  if (listen == listeningToLogin_) return;
  const Message::Listener listener(this, &RedPacketManager::OnStartUser);
  if (listen)
    Message::AddListener(OPERATION::START_USER_ACCOUNT, listener);
  else
    Message::RemoveListener(OPERATION::START_USER_ACCOUNT, listener);
  listeningToLogin_ = listen;
}

// The listener is bound to this object, so it must be removed before the object goes away.
void RedPacketManager::OnDestroy() { ListenToLogin(false); }

// param reads "canOpen|opened". "true|false" starts the button's animation, "true|true" stops it,
// and a first part other than "true" leaves it unchanged.
void RedPacketManager::OnRedPacketDismiss(const std::string& param, bool needResume) {
  engine::Log::Info("RedPacket OnRedPacketDismiss " + param);
  SetRedPacketButtonActive(IsRedPacketWorking());
  const auto bar = param.find('|');
  // Without a bar, find gives npos and this takes the whole string; opened is then empty, so a
  // plain "true" stops the animation.
  const std::string canOpen = param.substr(0, bar);
  const std::string opened = bar == std::string::npos ? std::string() : param.substr(bar + 1);
  if (canOpen == "true") SetRedPacketButtonAnimate(opened == "false");
  if (needResume) ResumeGame();
}

void RedPacketManager::OnRedPacketRefreshAmount(const std::string& amount) { SetRedPacketButtonText(amount); }

void RedPacketManager::OnRedPacketShow(bool canOpen) {
  engine::Log::Info(std::string("RedPacket OnRedPacketShow ") + (canOpen ? "true" : "false"));
}

void RedPacketManager::OnRedPacketAdShow() { engine::Log::Info("RedPacket OnRedPacketAdShow"); }

void RedPacketManager::OnRedPacketAdClick() { engine::Log::Info("RedPacket OnRedPacketAdClick"); }

void RedPacketManager::OnRedPacketAdReward(const std::string& p) {
  engine::Log::Info("RedPacket OnRedPacketAdReward " + p);
  // Drops the index drawn for the current stage.
  triggerIndex = -1;
  SetRedPacketButtonAnimate(false);
}

void RedPacketManager::SetRedPacketButtonActive(bool active) {
  // Does nothing while no button is registered; the two setters below do the same, so callers need
  // no check.
  if (RedPackageButton* button = redPackageButton.get()) button->node()->SetActive(active);
}

void RedPacketManager::SetRedPacketButtonAnimate(bool animate) {
  if (RedPackageButton* button = redPackageButton.get()) button->SetAnim(animate);
}

void RedPacketManager::SetRedPacketButtonText(const std::string& text) {
  if (RedPackageButton* button = redPackageButton.get()) button->SetText(text);
}

void RedPacketManager::SetLevelProvider(LevelProvider provider) { Levels() = std::move(provider); }

// The level put into analytics records: the provider's answer if one is set, else the last played
// level, or -1 without game data. Setting an empty provider brings the fallback back.
int RedPacketManager::CurrentLevel() {
  if (Levels()) return Levels()();
  return GameData::HasInstance() ? GameData::Instance().LastPlayLevelIndex() : -1;
}

namespace {

using Dictionary = AnalyticsTool::Dictionary;

// EventBuild gets a pointer to this function's own copy, which is valid only during the call.
void Send(const std::string& event, Dictionary params) { AnalyticsTool::Instance().EventBuild(event, &params); }

}  // namespace

void RedPacketManager::SendRedInitEvent(float total, const std::string&) {
  Send("RED_OPEN_FINISH", {{"storage", total}});
}

void RedPacketManager::SendRedGetEvent(const std::string& source) {
  Send("RED_GET", {{"level", CurrentLevel()}, {"source", source}});
}

void RedPacketManager::SendRedOpenSendEvent(const std::string& source) {
  Send("RED_OPEN_SEND", {{"level", CurrentLevel()}, {"source", source}});
}

void RedPacketManager::SendRedOpenFinishEvent(float reward, const std::string& source, const std::string& errMsg) {
  Send("RED_OPEN_FINISH", {{"msg", errMsg}, {"level", CurrentLevel()}, {"reward", reward}, {"source", source}});
}

void RedPacketManager::SendRedSaveSendEvent(float reward, const std::string& source) {
  Send("RED_SAVE_SEND", {{"level", CurrentLevel()}, {"reward", reward}, {"source", source}});
}

void RedPacketManager::SendRedSaveFinishEvent(float reward, const std::string& source, const std::string& errMsg) {
  Send("RED_SAVE_FINISH", {{"msg", errMsg}, {"level", CurrentLevel()}, {"reward", reward}, {"source", source}});
}

void RedPacketManager::SendRedSaveFinishEvent(const std::string& source, const std::string& errMsg) {
  Send("RED_REDRAW_FINISH", {{"msg", errMsg}, {"level", CurrentLevel()}, {"source", source}});
}

void RedPacketManager::SendRedRedrawSendEvent(const std::string& source) {
  Send("RED_REDRAW_SEND", {{"level", CurrentLevel()}, {"source", source}});
}
