#pragma once
// Exact sums of durations. Frame times are added up as whole ticks of 1/705 600 000 s, a
// unit that divides the common frame rates (24, 25, 30, 48, 50, 60, 90, 120, 144 Hz ...) and
// every decimal of up to five places, so 3000 frames of 1/30 s come to exactly 100 s, where
// a sum of rounded (or binary floating-point) per-frame values drifts. An int64 of ticks
// holds over 400 years.

#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr std::int64_t kTicksPerSecond = 705'600'000;
inline constexpr std::int64_t kTicksPerMillisecond = kTicksPerSecond / 1000;

// The nearest whole number of ticks.
inline std::int64_t SecondsToTicks(double seconds) {
  return static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}
inline double TicksToSeconds(std::int64_t ticks) {
  // Whole seconds and the rest apart, so a long sum keeps its fraction exact where it can.
  std::int64_t whole = ticks / kTicksPerSecond;
  std::int64_t rest = ticks % kTicksPerSecond;
  return static_cast<double>(whole) + static_cast<double>(rest) / static_cast<double>(kTicksPerSecond);
}

}  // namespace engine
