/*
 * Keeps one frame clock that BeginFrame advances and the getters read, converting tick sums to
 * seconds only on the way out. It has no lock, so reads and writes belong on one thread.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Ticks.h"

namespace engine {
namespace {

// The running sums are whole ticks, so they do not drift however long a run lasts.
struct TimeState {
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  std::int64_t time = 0;
  std::int64_t unscaledTime = 0;
  double timeScale = 1;
  std::int64_t realtime = 0;
  std::int64_t levelLoadTime = 0;
  double maximumDeltaTime = 1.0 / 3.0;
  std::int64_t frameCount = 0;
};

TimeState& state() {
  static TimeState s;
  return s;
}

}  // namespace

double Time::deltaTime() { return state().deltaTime; }
double Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
double Time::time() { return TicksToSeconds(state().time); }
double Time::unscaledTime() { return TicksToSeconds(state().unscaledTime); }
double Time::timeScale() { return state().timeScale; }
// With 0.0 as the first argument a NaN also becomes 0, since std::max returns its first argument
// when the comparison fails.
void Time::SetTimeScale(double scale) { state().timeScale = std::max(0.0, scale); }
double Time::realtimeSinceStartup() { return TicksToSeconds(state().realtime); }
double Time::timeSinceLevelLoad() { return TicksToSeconds(state().time - state().levelLoadTime); }
std::int64_t Time::frameCount() { return state().frameCount; }
double Time::maximumDeltaTime() { return state().maximumDeltaTime; }

void Time::BeginFrame(double unscaledDelta, bool capScaledDelta) {
  TimeState& s = state();
  unscaledDelta = std::max(0.0, unscaledDelta);
  s.unscaledDeltaTime = unscaledDelta;
  const std::int64_t ticks = SecondsToTicks(unscaledDelta);
  s.realtime += ticks;
  s.unscaledTime += ticks;
  // The cap touches scaled time only: a 0.5 s frame at scale 2 counts as 1/3 s and gives a
  // deltaTime of 2/3, while real time still gains 0.5.
  double counted = capScaledDelta ? std::min(unscaledDelta, s.maximumDeltaTime) : unscaledDelta;
  s.deltaTime = counted * s.timeScale;
  // An uncapped frame at scale 1 adds the same ticks as the unscaled sum, so the two advance
  // equally.
  s.time += s.timeScale == 1 && counted == unscaledDelta ? ticks : SecondsToTicks(s.deltaTime);
  ++s.frameCount;
}

void Time::MarkLevelLoaded() { state().levelLoadTime = state().time; }

void Time::Reset() { state() = TimeState{}; }

}  // namespace engine
