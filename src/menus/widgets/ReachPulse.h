#pragma once
// The pulse of a counter's icon while flying items arrive: up to 1.4 times its size in
// 0.05 s and back in 0.05 s, repeated so that the pulses cover the whole arrival time
// (0.2 s: two pulses, 0.25 s: three).

#include "platform/tween/Tween.h"

namespace engine {
class Node;
}  // namespace engine

inline constexpr float kReachPulseScale = 1.4f;
inline constexpr float kReachPulseHalf = 0.05f;

// ⌊animTime / 0.1⌋, plus one when animTime is not a whole multiple of 0.1; 0 for no time.
int ReachPulseCount(float animTime);
// Pulses `icon` (a pulse already running on it is ended first); an empty handle for no icon
// or no pulse.
engine::TweenSequence PlayReachPulse(engine::Node* icon, float animTime);
