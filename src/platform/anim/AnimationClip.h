#pragma once
// Animation clips: a length in seconds, a loop flag and keyframe tracks. A track drives one
// property (see AnimatedProperties) of one node, named by its path of child names relative
// to the animator's node ("" is that node itself). Values are floats or Vector2 and are
// interpolated linearly between keys; before the first key a track holds the first value,
// after the last key the last value.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct Keyframe {
  float time = 0;
  Vector2 value;  // a float track keeps its value in x
};

struct AnimationTrack {
  std::string path;
  std::string property;
  bool isVector = false;
  std::vector<Keyframe> keys;  // ordered by time

  // Keys are put in time order (keys at equal times keep their order and make a step).
  static AnimationTrack Make(std::string path, std::string property, bool isVector, std::vector<Keyframe> keys);
  static AnimationTrack Floats(std::string path, std::string property, std::vector<std::pair<float, float>> keys);
  static AnimationTrack Vectors(std::string path, std::string property, std::vector<std::pair<float, Vector2>> keys);

  // The value at `time`; nothing when the track has no keys.
  std::optional<Vector2> Evaluate(float time) const;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  // The time within the clip that `stateTime` seconds of play reach: wrapped for a looping
  // clip, held between 0 and the length otherwise.
  float ClipTime(double stateTime) const;
};

}  // namespace engine
