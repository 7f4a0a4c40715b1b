#pragma once
// BattleManager: the battle model (daily fight counters, opponent groups, heartbeats).
//
// Battles need the maker's service, which this build does not have. There
// is never a service token, so StartHeart only switches the heartbeat count on and
// SendHeartMsg sends nothing (it logs that it skipped); no battle state ever changes.

#include <string>

#include "util/MonoSingleton.h"

class BattleManager : public MonoSingleton<BattleManager> {
public:
  void StartHeart();
  // Without a service token no heartbeat is sent.
  void SendHeartMsg();

  bool startHeartTimeCount = false;
  int heartTimeDt = 600;

  std::string TypeName() const override { return "BattleManager"; }
};
