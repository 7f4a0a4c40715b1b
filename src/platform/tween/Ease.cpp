/*
 * Turns the time within a tween into an eased fraction with one formula per ease, keeping no state
 * between calls. The Flash eases branch off first: one helper finds the step and the fraction
 * inside it, another weights the result. The others share exact exits at both ends and then work
 * on t = time / duration. The Back eases leave the range 0 to 1 on the way, so a caller must cope
 * with that.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <cstddef>
#include <iterator>

namespace engine {
namespace {

// The Flash family: `flashes` steps that go to 1 and back in turn; period weights them.
struct FlashStep {
  int index;        // 1-based step the time falls in
  float direction;  // 1 on the way up, -1 on the way down
  float fraction;   // 0..1 within the step, along its direction
};

// With duration 1, 4 flashes and time 0.3, 1.2 rounds up to step 2, a falling one; 0.3 - 0.25 -
// 0.25 = -0.2, and -0.2 * -1 / 0.25 gives 0.8. Time 0 gives index 0 with fraction 0.
FlashStep flashStep(float time, float duration, float flashes) {
  int index = static_cast<int>(std::ceil(time / duration * flashes));
  float stepDuration = duration / flashes;
  time -= stepDuration * static_cast<float>(index - 1);
  float direction = index % 2 != 0 ? 1.0f : -1.0f;
  if (direction < 0) time -= stepDuration;
  return {index, direction, time * direction / stepDuration};
}

// Blends the plain height with one scaled by the step's place. For 4 flashes, res 1 and period
// 0.5, step 1 gives 0.875 and step 3 gives 0.625; a period of -0.5 swaps the two.
float weighted(float flashes, float period, int index, float res) {
  float easedRes = 0;
  float finalDecimals = 0;
  float steps = static_cast<float>(index);
  if (period > 0) {
    float truncated = std::trunc(flashes);
    finalDecimals = flashes - truncated;
    // Lets an odd count still end high: with 3 flashes and period 1 the last step is scaled to 0,
    // and this term, 1 * 3 / 3, lifts it back to 1.
    if (std::fmod(truncated, 2.0f) > 0) finalDecimals = 1 - finalDecimals;
    finalDecimals = finalDecimals * steps / flashes;
    easedRes = res * (flashes - steps) / flashes;
  } else if (period < 0) {
    period = -period;
    easedRes = res * steps / flashes;
  }
  res += (easedRes - res) * period + finalDecimals;
  return res > 1 ? 1 : res;
}

float flash(Ease ease, float time, float duration, float flashes, float period) {
  FlashStep s = flashStep(time, duration, flashes);
  float t = s.fraction;
  float res = t;
  switch (ease) {
    case Ease::InFlash:
      res = t * t;
      break;
    case Ease::OutFlash:
      res = -t * (t - 2);
      break;
    case Ease::InOutFlash:
      t *= 2;
      res = t < 1 ? 0.5f * t * t : -0.5f * ((t - 1) * (t - 3) - 1);
      break;
    default:
      break;
  }
  return weighted(flashes, period, s.index, res);
}

}  // namespace

float EvaluateEase(Ease ease, float time, float duration, float s, float period) {
  // Comes first because both paths below divide by the duration.
  if (duration <= 0) return 1;
  switch (ease) {
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
      // Bypasses the exits below: with an even count the last step falls, so the value at full
      // time is 0, not 1.
      return flash(ease, time, duration, s, period);
    default:
      break;
  }
  if (time <= 0) return 0;
  if (time >= duration) return 1;
  float t = time / duration;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2);
    case Ease::InOutQuad:
      t *= 2;
      return t < 1 ? 0.5f * t * t : -0.5f * ((t - 1) * (t - 3) - 1);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      t -= 1;
      return t * t * t + 1;
    case Ease::InOutCubic:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t;
      t -= 2;
      return 0.5f * (t * t * t + 2);
    case Ease::InExpo:
      // Near t = 0 this is about 0.001, so the exact 0 at the start comes from the early exit.
      return std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      t *= 2;
      if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
      return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
    case Ease::InBack:
      return t * t * ((s + 1) * t - s);
    case Ease::OutBack:
      t -= 1;
      return t * t * ((s + 1) * t + s) + 1;
    case Ease::InOutBack:
      s *= 1.525f;
      t *= 2;
      if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
      t -= 2;
      return 0.5f * (t * t * ((s + 1) * t + s) + 2);
    default:
      return -t * (t - 2);
  }
}

const char* EaseName(Ease ease) {
  // The enum value is the index, so the order must match the enum.
  static const char* kNames[] = {"Linear",     "InQuad", "OutQuad", "InOutQuad", "InCubic",   "OutCubic",
                                 "InOutCubic", "InExpo", "OutExpo", "InOutExpo", "InBack",    "OutBack",
                                 "InOutBack",  "Flash",  "InFlash", "OutFlash",  "InOutFlash"};
  auto i = static_cast<std::size_t>(ease);
  return i < std::size(kNames) ? kNames[i] : "?";
}

}  // namespace engine
