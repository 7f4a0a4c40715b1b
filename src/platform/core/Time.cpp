#include "platform/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct TimeState {
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double timeScale = 1;
  double realtime = 0;
  double levelLoadTime = 0;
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
double Time::time() { return state().time; }
double Time::unscaledTime() { return state().unscaledTime; }
double Time::timeScale() { return state().timeScale; }
void Time::SetTimeScale(double scale) { state().timeScale = std::max(0.0, scale); }
double Time::realtimeSinceStartup() { return state().realtime; }
double Time::timeSinceLevelLoad() { return state().time - state().levelLoadTime; }
std::int64_t Time::frameCount() { return state().frameCount; }
double Time::maximumDeltaTime() { return state().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(double seconds) { state().maximumDeltaTime = std::max(0.0, seconds); }

void Time::BeginFrame(double unscaledDelta, bool capScaledDelta) {
  TimeState& s = state();
  unscaledDelta = std::max(0.0, unscaledDelta);
  s.unscaledDeltaTime = unscaledDelta;
  s.realtime += unscaledDelta;
  double counted = capScaledDelta ? std::min(unscaledDelta, s.maximumDeltaTime) : unscaledDelta;
  s.unscaledTime += unscaledDelta;
  s.deltaTime = counted * s.timeScale;
  s.time += s.deltaTime;
  ++s.frameCount;
}

void Time::MarkLevelLoaded() { state().levelLoadTime = state().time; }

void Time::Reset() { state() = TimeState{}; }

}  // namespace engine
