#pragma once
// BattleManager: the battle model. It keeps the daily counters (BattleInfo), the current
// opponent group, the latest history and revenge lists and the heartbeat, and sends every
// battle request. Replies come back as messages keyed by the service operation; a reply
// without a payload (a failed request) or with a payload of another kind leaves everything
// as it was.
//
// The heartbeat asks the service every HEART_DT_MIN .. HEART_DT_MAX - 1 seconds of real time
// whether the player was robbed, only while a service token exists; it runs once the launch
// reaches home (StartHeart). Each frame the manager also watches for a new local day.
//
// A revenge fought while no opponent group is stored (the group is dropped at the day change
// but the revenge list is not) sends sig 0: the service takes a revenge's signature 0 as "no
// group" and checks the revenge against its own records instead.

#include <any>
#include <cstdint>
#include <optional>
#include <string>

#include "battle/BattleInfo.h"
#include "battle/BattleRecords.h"
#include "util/MonoSingleton.h"

class BattleManager : public MonoSingleton<BattleManager> {
public:
  // The signature sent with a revenge while no group is stored.
  static constexpr std::int64_t NO_GROUP_SIG = 0;
  static constexpr const char* NO_FIGHT_TIP = "抢夺次数已用尽";

  // Subscribes to the replies and TOMORROW_COMMING, then reads the stored counters. Runs
  // once per manager; a second call does nothing.
  void Init();
  void StartHeart();
  void SendHeartMsg();

  void RequestBattleInfos();
  void RequestNewGroup();
  void RequestHistory(bool isRevenge);
  // A finished fight against a member of the stored group (found by name when `oppoInfo` is
  // a copy); a won one adds its credit to the balance and reports it.
  void RequestBattlePlayer(BattleUserInfo& oppoInfo);
  // A finished revenge on an entry of the revenge list; reported won or lost.
  void RequestRevengePlayer(HistoryUserInfo& oppoInfo);

  bool HasBattleCnt(bool hasTips);
  void ReduceBattleCnt();
  void AddBattleCnt();
  // The rest of the pause after the last addition as "mm:ss", or "" when it is over.
  std::string GetAddCntLeftTime() const;
  bool CanAddCnt() const { return GetAddCntLeftTime().empty(); }

  void ChangeUserCredit(std::int32_t delta);
  void UpdateUserCredit(std::int32_t total);

  // Analytics.
  void SendBattleStatus(bool isRevenge, int status);
  void SendOpenBattleMain();
  void SendOpenBattleGame();
  void SendOpenBattleNotify();

  BasePostInfo CreateBasePost() const;

  // The stored counters; read by Init, fresh defaults when nothing is stored.
  BattleInfo& UserData() { return userData_; }
  const BattleInfo& UserData() const { return userData_; }

  int heartTimeDt = 600;
  bool startHeartTimeCount = false;
  double lastHeartSendTime = 0;
  std::optional<HistoryInfos> battleHistorys;
  std::optional<HistoryInfos> revengeHistorys;
  std::optional<BattleInfos> battleInfos;  // kept for the record's shape; nothing fills it
  bool isInited = false;

  std::string TypeName() const override { return "BattleManager"; }

  // The reply handlers (public for the screens' tests).
  void onRevengeInfo(const std::any& obj);
  void onBattleHistory(const std::any& obj);
  void onBattleInfos(const std::any& obj);
  void onBattleStart(const std::any& obj);
  void onBattleHeart(const std::any& obj);
  void onTomorrowComming(const std::any& obj);

protected:
  void Update() override;
  void OnDestroy() override;

private:
  void Subscribe(bool add);
  void ShowRobbedNotice(const BattleHeart& heart);

  BattleInfo userData_;
  bool waitingForToken_ = false;
};
