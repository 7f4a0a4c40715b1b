#include "play/PlayCountdown.h"

#include <algorithm>

namespace Games::Lumora {

void PlayCountdown::Start(std::int32_t seconds, std::int32_t errRmTime) {
  gameTime_ = std::max(0, seconds);
  errRmTime_ = errRmTime;
}

bool PlayCountdown::Apply(std::int32_t change) {
  gameTime_ = std::max(0, gameTime_ + change);
  return gameTime_ <= 0;
}

}  // namespace Games::Lumora
