#pragma once
// The read-only view of one world; the concrete record is peskel::GameConfigWorld.

#include <cstdint>
#include <string>
#include <vector>

#include "config/IConfigLevel.h"

class IConfigWorld {
public:
  virtual ~IConfigWorld() = default;

  virtual std::int32_t uId() const = 0;
  // The world's levels in list order; a level's position here is its level index. Worked
  // out on first read and kept until Dispose.
  virtual const std::vector<IConfigLevel*>& Levels() = 0;
  virtual std::int32_t unlockStar() const = 0;
  virtual bool needUnlock() const = 0;
  virtual const std::string& worldName() const = 0;
  // Drops what the world keeps, so the next read of Levels works it out again.
  virtual void Dispose() = 0;
};
