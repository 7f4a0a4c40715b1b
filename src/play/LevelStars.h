#pragma once
// The stars a won level earns, from how it was played: 3 with at least half of the level's
// time left and at most 1 wrong tap, 2 with at least a quarter left and at most 3 wrong
// taps, else 1; a win after a continue earns 1, a time-out none. The best result of each
// level is kept (GameData::RecordLevelStars) and only improvements add to the balance.

#include <cstdint>

namespace Games::Lumora {

struct LevelStars {
  // The rule in one line, for the result screen.
  static constexpr const char* kRuleText = "剩余一半时间且最多错1次得3星，剩余四分之一时间且最多错3次得2星";

  static std::int32_t Earned(std::int32_t secondsLeft, std::int32_t levelSeconds, std::int32_t wrongTaps,
                             bool continued);
};

}  // namespace Games::Lumora
