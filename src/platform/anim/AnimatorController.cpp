/*
 * Finds states, layers and clips by walking their lists from the front, so of two with one name
 * the first is found.
 */
#include "platform/anim/AnimatorController.h"

namespace engine {

int AnimatorLayer::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorLayer::DefaultStateIndex() const {
  if (states.empty()) return -1;
  if (defaultState.empty()) return 0;
  // A default name that matches no state gives -1, so the layer enters none.
  return FindState(defaultState);
}

int AnimatorController::GetLayerIndex(std::string_view layerName) const {
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
  for (const auto& clip : clips)
    if (clip && clip->name == clipName) return clip.get();
  return nullptr;
}

}  // namespace engine
