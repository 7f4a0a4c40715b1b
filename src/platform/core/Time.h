#pragma once
// Frame time. Scaled time follows timeScale; real time does not. The frame loop is the only
// writer.

#include <cstdint>

namespace engine {

class Time {
public:
  static double deltaTime();          // scaled seconds of this frame
  static double unscaledDeltaTime();  // real seconds of this frame
  static double time();               // scaled seconds since start, at the start of this frame
  static double unscaledTime();
  static double timeScale();
  static void SetTimeScale(double scale);  // negative values are taken as 0
  static double realtimeSinceStartup();
  static double timeSinceLevelLoad();
  static std::int64_t frameCount();
  // Real-time frames longer than this are counted as this long in scaled time.
  static double maximumDeltaTime();

  // Host side.
  static void BeginFrame(double unscaledDelta, bool capScaledDelta);
  static void MarkLevelLoaded();
  static void Reset();
};

}  // namespace engine
