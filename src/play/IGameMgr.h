#pragma once
// What the flow manager asks of the manager of one game kind: prepare, play a level in a
// mode, tell the current play's position, continue a timed-out play.

#include <cstdint>

#include "play/GameInfo.h"

class IGameMgr {
public:
  virtual ~IGameMgr() = default;

  virtual void Preload() = 0;
  virtual void PlayGame(std::int32_t worldId, std::int32_t levelIndex, GameInfo::MODE mode) = 0;
  virtual GameInfo& GetGameInfo() = 0;
  virtual void ResurgenceGame() = 0;
};
