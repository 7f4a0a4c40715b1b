/*
 * Turns finished fights into balance changes, counter updates and service requests, and folds the
 * replies back into the stored state. Init must run first: it subscribes the reply handlers and
 * loads the counters that the other methods change. Update drives the timed work, repeating the
 * heartbeat and detecting a new day, which it announces as a message that the manager itself
 * handles too. Fight results are applied locally when they are reported, without waiting for the
 * service, and each change of the counters is saved and shown at once.
 */
#include "battle/BattleManager.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "analytics/AnalyticsTool.h"
#include "analytics/BattleConfig.h"
#include "battle/BattleDefine.h"
#include "battle/BattleNotice.h"
#include "battle/BattlePayload.h"
#include "battle/BattleService.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "ui/Message.h"
#include "ui/MsgType.h"
#include "ui/TipsManager.h"

namespace {

// The range is kept non-empty even when HEART_DT_MAX is not above HEART_DT_MIN: with 600 and 600,
// hi becomes 601 and the draw is 600. The distribution needs its lower bound not to exceed its
// upper one.
int DrawHeartSeconds() {
  const BattleConfig& config = BattleConfig::inst();
  const int lo = config.HEART_DT_MIN;
  const int hi = std::max(config.HEART_DT_MAX, lo + 1);  // [lo, hi): hi itself never comes
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(lo, hi - 1)(engine);
}

// Oldest entry first; entries with equal times stay in the order in which the service sent them.
void SortByTime(HistoryInfos& infos) {
  std::stable_sort(infos.list.begin(), infos.list.end(),
                   [](const HistoryUserInfo& a, const HistoryUserInfo& b) { return a.time < b.time; });
}

}  // namespace

void BattleManager::Init() {
  if (isInited) return;
  // Set before subscribing, so a nested or later call cannot add the listeners twice.
  isInited = true;
  Subscribe(true);
  if (auto stored = BattleInfo::ReadData()) userData_ = std::move(*stored);
  else userData_ = BattleInfo{};
}

void BattleManager::Subscribe(bool add) {
  using battle::service::Op;
  // One table serves both directions: each listener is built from the same object and method when
  // added and when removed. A new reply handler needs only one more line below. The key is generic
  // because service operations and MsgType values are different types.
  auto apply = [add](auto key, Message::Listener listener) {
    if (add) Message::AddListener(key, listener);
    else Message::RemoveListener(key, listener);
  };
  apply(Op::REVENGE_INFOS, Message::Listener(this, &BattleManager::onRevengeInfo));
  apply(Op::BATTLE_HISTORY, Message::Listener(this, &BattleManager::onBattleHistory));
  apply(Op::BATTLE_INFOS, Message::Listener(this, &BattleManager::onBattleInfos));
  apply(Op::BATTLE_START, Message::Listener(this, &BattleManager::onBattleStart));
  apply(Op::BATTLE_HEART, Message::Listener(this, &BattleManager::onBattleHeart));
  apply(MsgType::TOMORROW_COMMING, Message::Listener(this, &BattleManager::onTomorrowComming));
}

void BattleManager::OnDestroy() {
  // Without Init the stored counters were never read, and saving here could write defaults over
  // them.
  if (!isInited) return;
  Subscribe(false);
  userData_.SaveData();
}

// Sends the first heartbeat right away; the flag lets Update send the later ones.
void BattleManager::StartHeart() {
  startHeartTimeCount = true;
  SendHeartMsg();
}

void BattleManager::SendHeartMsg() {
  if (!battle::service::HasToken()) {
    // Asked again each frame until a token comes; said once per wait.
    if (!waitingForToken_) engine::Log::Info("BattleManager: no service token yet, heartbeat not sent");
    // The send time and the interval stay untouched on this path, so once the interval has run out
    // Update keeps calling until a token is there.
    waitingForToken_ = true;
    return;
  }
  waitingForToken_ = false;
  // The interval counts from the sending, not from the reply, so a reply that fails or never comes
  // does not stop the heartbeat.
  lastHeartSendTime = engine::Time::realtimeSinceStartup();
  battle::service::Post(battle::service::Op::BATTLE_HEART, CreateBasePost());
  // Drawn anew after each send, so the gaps between heartbeats vary.
  heartTimeDt = DrawHeartSeconds();
}

void BattleManager::Update() {
  if (startHeartTimeCount && engine::Time::realtimeSinceStartup() - lastHeartSendTime >= heartTimeDt) SendHeartMsg();
  // Before Init the counters are only defaults and this manager does not listen yet. The counters
  // are saved first; the reset then happens in onTomorrowComming, through the same message that
  // other listeners get.
  if (isInited && userData_.IsFromAnotherDay()) {
    userData_.SaveData();
    Message::Send(MsgType::TOMORROW_COMMING);
  }
}

BasePostInfo BattleManager::CreateBasePost() const {
  BasePostInfo post;
  post.version = BasePostInfo::CurrentVersion();
  return post;
}

void BattleManager::RequestBattleInfos() { battle::service::Post(battle::service::Op::BATTLE_INFOS, CreateBasePost()); }

// The old group is dropped before the reply arrives. If the request fails, no group is stored
// until a later one succeeds, and a revenge reported meanwhile carries NO_GROUP_SIG.
void BattleManager::RequestNewGroup() {
  userData_.lastNetInfo.reset();
  RequestBattleInfos();
}

// The operation also decides which handler gets the reply, so type and operation must be chosen
// from the same flag.
void BattleManager::RequestHistory(bool isRevenge) {
  PostBattleHistory post;
  post.version = CreateBasePost().version;
  post.type = isRevenge ? 1 : 0;
  battle::service::Post(isRevenge ? battle::service::Op::REVENGE_INFOS : battle::service::Op::BATTLE_HISTORY, post);
}

void BattleManager::RequestBattlePlayer(BattleUserInfo& oppoInfo) {
  oppoInfo.hasBattle = true;
  // The screens hold copies of the group's entries: the stored entry is marked as well, so
  // the row keeps its result across visits and runs.
  if (userData_.lastNetInfo)
    for (BattleUserInfo& member : userData_.lastNetInfo->list)
      if (&member != &oppoInfo && member.name == oppoInfo.name) member.hasBattle = true;
  // Only a win is posted, and its credit is added before the service answers. A loss still uses up
  // one fight below.
  if (oppoInfo.result == 1) {
    ChangeUserCredit(oppoInfo.credit);
    PostBattleStart post;
    post.version = CreateBasePost().version;
    post.type = BattleDefine::TYPE_FIGHT;
    post.sig = userData_.lastNetInfo ? userData_.lastNetInfo->sig : NO_GROUP_SIG;
    post.credit = oppoInfo.credit;
    post.name = oppoInfo.name;
    battle::service::Post(battle::service::Op::BATTLE_START, post);
  }
  // Runs after the stored entry is marked, so the save inside it already sees the mark.
  ReduceBattleCnt();
}

void BattleManager::RequestRevengePlayer(HistoryUserInfo& oppoInfo) {
  // The outcome is already fixed in the entry that the service sent. With backCredit 250, a win
  // adds 250 and reports 250; a loss leaves the balance alone and reports 0.
  const bool won = oppoInfo.backResult == 1;
  if (won) ChangeUserCredit(oppoInfo.backCredit);
  oppoInfo.type = BattleDefine::TYPE_FIGHT_BACK;
  // The stored entry is matched by name and time together, since one player may have robbed this
  // one more than once.
  if (revengeHistorys)
    for (HistoryUserInfo& entry : revengeHistorys->list)
      if (&entry != &oppoInfo && entry.name == oppoInfo.name && entry.time == oppoInfo.time)
        entry.type = BattleDefine::TYPE_FIGHT_BACK;
  PostBattleStart post;
  post.version = CreateBasePost().version;
  post.type = BattleDefine::TYPE_FIGHT_BACK;
  post.sig = userData_.lastNetInfo ? userData_.lastNetInfo->sig : NO_GROUP_SIG;
  post.credit = won ? oppoInfo.backCredit : 0;
  post.name = oppoInfo.name;
  battle::service::Post(battle::service::Op::BATTLE_START, post);
  ReduceBattleCnt();
}

bool BattleManager::HasBattleCnt(bool hasTips) {
  const bool has = userData_.leftBattleCnt > 0;
  if (!has && hasTips) TipsManager::GetSingleton().Add(NO_FIGHT_TIP, 2);
  return has;
}

// Has no lower bound of its own; the rows ask HasBattleCnt before they open a fight.
void BattleManager::ReduceBattleCnt() {
  userData_.leftBattleCnt -= 1;
  userData_.SaveData();
  BattleInfo::NotifyUI();
}

// Turns one allowed addition into one fight: 2 additions and 0 fights become 1 and 1. The pause is
// not tested here, callers ask CanAddCnt; the time set here starts the next pause.
void BattleManager::AddBattleCnt() {
  if (userData_.leftAddCnt <= 0) return;
  userData_.leftAddCnt -= 1;
  userData_.leftBattleCnt += 1;
  userData_.lastAddCntTime = engine::Clock::UtcNowMilliseconds();
  userData_.SaveData();
  BattleInfo::NotifyUI();
}

// With 125000 ms left the text is "02:05". In the last second it is "00:00", which is not empty,
// so CanAddCnt stays false until the time is really over.
std::string BattleManager::GetAddCntLeftTime() const {
  const std::int64_t r =
      userData_.lastAddCntTime + BattleConfig::inst().changeGroupTimeDt - engine::Clock::UtcNowMilliseconds();
  if (r < 1) return "";
  const std::int64_t seconds = r / 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

// The delta is signed, in hundredths of a yuan: a balance of 1000 and a delta of -250 give 750.
void BattleManager::ChangeUserCredit(std::int32_t delta) { UpdateUserCredit(battle::service::TotalCash() + delta); }

void BattleManager::UpdateUserCredit(std::int32_t total) {
  battle::service::SetTotalCash(total);
  battle::service::ShowBalance(total);
}

// Any status other than 1 and 0 counts as a start; a revenge with status 0 gives
// "BATTLE_REVENGE_LOSS".
void BattleManager::SendBattleStatus(bool isRevenge, int status) {
  const char* outcome = status == 1 ? "WIN" : status == 0 ? "LOSS" : "START";
  AnalyticsTool::Instance().EventBuild(std::string("BATTLE_") + (isRevenge ? "REVENGE_" : "NORMAL_") + outcome);
}

void BattleManager::SendOpenBattleMain() { AnalyticsTool::Instance().EventBuild("OPEN_BATTLE_MAIN"); }
void BattleManager::SendOpenBattleGame() { AnalyticsTool::Instance().EventBuild("OPEN_BATTLE_MAIN"); }
void BattleManager::SendOpenBattleNotify() { AnalyticsTool::Instance().EventBuild("OPEN_BATTLE_NOTIFY"); }

// The list is sorted before it is stored, and it replaces the previous one as a whole.
void BattleManager::onRevengeInfo(const std::any& obj) {
  if (auto infos = battle::PayloadAs<HistoryInfos>(obj)) {
    SortByTime(*infos);
    revengeHistorys = std::move(*infos);
  }
}

void BattleManager::onBattleHistory(const std::any& obj) {
  if (auto infos = battle::PayloadAs<HistoryInfos>(obj)) {
    SortByTime(*infos);
    battleHistorys = std::move(*infos);
  }
}

void BattleManager::onBattleInfos(const std::any& obj) {
  if (auto infos = battle::PayloadAs<BattleInfos>(obj)) userData_.SetInfo(*infos);
}

// The balance and the fight count were already changed when the fight was reported, so the reply
// has nothing left to apply.
void BattleManager::onBattleStart(const std::any&) {}

// STATUS_DELETED is the one status treated as a robbery. The credit arrives as the amount lost,
// hence the sign change: 300 lowers the balance by 300. The notice appears even when the amount is
// 0.
void BattleManager::onBattleHeart(const std::any& obj) {
  const auto heart = battle::PayloadAs<BattleHeart>(obj);
  if (!heart || heart->status != BattleDefine::STATUS_DELETED) return;
  if (heart->credit != 0) ChangeUserCredit(-heart->credit);
  ShowRobbedNotice(*heart);
}

void BattleManager::ShowRobbedNotice(const BattleHeart& heart) {
  SendOpenBattleNotify();
  battle::ShowNotice(heart.name, heart.credit);
}

// Stored at once (not only at the next change), so an end of the app before the next change
// keeps the new day's counts.
void BattleManager::onTomorrowComming(const std::any&) { userData_.ResetData(true, true); }
