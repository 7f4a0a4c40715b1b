#pragma once
// Ease functions of the tween facility: map the elapsed part of a tween to the eased part, as
// the classic Penner equations do, plus the Flash family, where the overshoot is the number
// of flashes and the period (-1..1) weights them towards the start (< 0) or the end (> 0).

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

inline constexpr float kDefaultEaseOvershoot = 1.70158f;
inline constexpr float kDefaultEasePeriod = 0.0f;

// The eased fraction at `time` of `duration` seconds. Every ease but the Flash family gives
// exactly 0 at the start and exactly 1 at the end; a zero duration gives 1.
float EvaluateEase(Ease ease, float time, float duration, float overshootOrAmplitude = kDefaultEaseOvershoot,
                   float period = kDefaultEasePeriod);

const char* EaseName(Ease ease);

}  // namespace engine
