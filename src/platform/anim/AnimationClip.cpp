/*
 * Builds keyframe tracks in time order and reads them back at a moment of play. The float and
 * vector builders both end in the general one, whose sort the binary search in the evaluation
 * relies on. A clip turns seconds of play into a time within itself, and its tracks are then
 * evaluated at that time.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {
AnimationTrack AnimationTrack::Make(std::string path, std::string property, bool isVector, std::vector<Keyframe> keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  AnimationTrack track;
  track.path = std::move(path);
  track.property = std::move(property);
  track.isVector = isVector;
  track.keys = std::move(keys);
  return track;
}

AnimationTrack AnimationTrack::Floats(std::string path, std::string property,
                                      std::vector<std::pair<float, float>> keys) {
  std::vector<Keyframe> k;
  for (auto& [time, value] : keys) k.push_back({time, {value, 0}});
  return Make(std::move(path), std::move(property), false, std::move(k));
}

AnimationTrack AnimationTrack::Vectors(std::string path, std::string property,
                                       std::vector<std::pair<float, Vector2>> keys) {
  std::vector<Keyframe> k;
  for (auto& [time, value] : keys) k.push_back({time, value});
  return Make(std::move(path), std::move(property), true, std::move(k));
}

std::optional<Vector2> AnimationTrack::Evaluate(float time) const {
  if (keys.empty()) return std::nullopt;
  // The first key later than `time`; keys at equal times make a step.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  // Here a.time <= time < b.time, so the divisor is above zero even where keys share a time. Keys
  // (0, 10) and (2, 20) at time 0.5 give f = 0.25 and the value 12.5.
  float f = (time - a.time) / (b.time - a.time);
  return a.value + (b.value - a.value) * f;
}

float AnimationClip::ClipTime(double stateTime) const {
  if (!(length > 0)) return 0;
  if (!loop) return static_cast<float>(std::clamp(stateTime, 0.0, static_cast<double>(length)));
  double t = std::fmod(stateTime, static_cast<double>(length));
  // fmod keeps the sign of the play time, which is negative after playing backwards past the
  // start: with length 2, -0.5 becomes 1.5.
  if (t < 0) t += length;
  return static_cast<float>(t);
}

}  // namespace engine
