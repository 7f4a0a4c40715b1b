/*
 * Keeps the seconds left at zero or above, both when a play starts and after each change applied.
 */
#include "play/PlayCountdown.h"

#include <algorithm>

namespace Games::Lumora {

void PlayCountdown::Start(std::int32_t seconds, std::int32_t errRmTime) {
  gameTime = std::max(0, seconds);
  startSeconds_ = gameTime;
  errRmTime_ = errRmTime;
}

bool PlayCountdown::Apply(std::int32_t change) {
  gameTime = std::max(0, gameTime + change);
  return gameTime <= 0;
}

}  // namespace Games::Lumora
