#pragma once
// The worlds and levels of one game kind, as the game-kind manager lists them (the table's
// records plus generated levels).

#include <vector>

#include "config/IConfigLevel.h"
#include "config/IConfigWorld.h"

class IGameConfig {
public:
  virtual ~IGameConfig() = default;

  virtual const std::vector<IConfigWorld*>& Worlds() = 0;
  virtual const std::vector<IConfigLevel*>& Levels() = 0;
};
