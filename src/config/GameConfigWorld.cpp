/*
 * Fetches a world's levels once; even an empty list is kept until Dispose.
 */
#include "config/GameConfigWorld.h"

#include "config/ConfigExtend.h"

namespace peskel {

const std::vector<IConfigLevel*>& GameConfigWorld::Levels() {
  if (!levels_) levels_ = ConfigExtend::GetLevels(*this, GameType::LUMORA);
  return *levels_;
}

}  // namespace peskel
