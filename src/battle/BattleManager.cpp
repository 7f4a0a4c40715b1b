#include "battle/BattleManager.h"

#include "platform/core/Log.h"

void BattleManager::StartHeart() { startHeartTimeCount = true; }

void BattleManager::SendHeartMsg() {
  engine::Log::Warning("BattleManager: no service token in this build, heartbeat not sent");
}
