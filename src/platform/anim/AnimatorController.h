#pragma once
// The state machine an Animator runs: layers of named states, each playing one clip at a
// speed; the clips themselves (looked up by name, e.g. for their lengths); bool parameters
// with their starting values; and transitions that switch a layer from one state to another
// while a bool parameter has a given value. A controller is shared, read-only, by every
// animator that uses it; each animator keeps its own parameter values and layer times.

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace engine {

struct AnimatorState {
  std::string name;
  // May be empty: such a state drives nothing, has length 0 and ends as soon as it runs.
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;

  bool loop() const { return clip && clip->loop; }
  float length() const { return clip ? clip->length : 0.0f; }
};

struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string parameter;
  bool value = true;
};

struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;
  std::string defaultState;  // "" for the first state
  std::vector<AnimatorTransition> transitions;  // the first that applies is taken

  int FindState(std::string_view stateName) const;  // -1 when there is none
  int DefaultStateIndex() const;                    // -1 for a layer without states
};

struct AnimatorController {
  std::vector<AnimatorLayer> layers;
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  std::map<std::string, bool, std::less<>> parameters;

  int GetLayerIndex(std::string_view layerName) const;  // -1 when there is none
  const AnimationClip* FindClip(std::string_view clipName) const;

  // Reads the controller part of an Animator's template settings (the shape is described
  // in AnimComponents.h). Throws TemplateError naming the setting that cannot be used.
  static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& settings);
};

}  // namespace engine
