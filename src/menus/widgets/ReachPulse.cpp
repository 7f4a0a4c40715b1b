/*
 * Works out how many pulses cover an arrival time, then builds one up-and-down scale sequence
 * looped that many times.
 */
#include "menus/widgets/ReachPulse.h"

#include <cmath>

#include "platform/scene/Node.h"

int ReachPulseCount(float animTime) {
  if (!(animTime > 0)) return 0;
  constexpr double kPulse = 2 * kReachPulseHalf;
  // A whole multiple of 0.1 in float is off by a rounding step, never by a thousandth.
  constexpr double kSlack = 1e-4;
  const double pulses = static_cast<double>(animTime) / kPulse;
  // For 0.7f the quotient is about 6.9999998: the slack lifts the floor to 7 and the remainder
  // adds none. A quotient of 2.5 floors to 2 and gains one.
  const double whole = std::floor(pulses + kSlack);
  return static_cast<int>(whole) + (pulses - whole > kSlack ? 1 : 0);
}

engine::TweenSequence PlayReachPulse(engine::Node* icon, float animTime) {
  const int pulses = ReachPulseCount(animTime);
  if (!icon || pulses == 0) return {};
  // Two sequences writing the same scale would fight.
  engine::Tweens::Kill(icon->Handle());
  auto pulse = engine::Tweens::Sequence(icon->Handle());
  pulse.Append(engine::DOScale(icon, kReachPulseScale, kReachPulseHalf))
      .Append(engine::DOScale(icon, 1.0f, kReachPulseHalf))
      .SetLoops(pulses, engine::LoopType::Restart);
  return pulse;
}
