#include "play/LevelStars.h"

namespace Games::Lumora {

std::int32_t LevelStars::Earned(std::int32_t secondsLeft, std::int32_t levelSeconds, std::int32_t wrongTaps,
                                bool continued) {
  if (continued || levelSeconds <= 0) return 1;
  // Whole seconds compared without rounding: 2 * left >= total is "half or more left".
  if (2 * secondsLeft >= levelSeconds && wrongTaps <= 1) return 3;
  if (4 * secondsLeft >= levelSeconds && wrongTaps <= 3) return 2;
  return 1;
}

}  // namespace Games::Lumora
