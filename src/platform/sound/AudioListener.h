#pragma once
// The audio listener: the component that marks where the scene hears from, and the global
// volume and pause that scale and pause every sound.

#include <string>

#include "platform/scene/Component.h"

namespace engine {

class AudioListener : public Component {
public:
  std::string TypeName() const override { return "AudioListener"; }

  // Scales every sound, those playing now included (0..1; values outside are clamped).
  static float volume();
  static void SetVolume(float volume);
  // Holds every sound where it is; sources keep their own pause underneath.
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace engine
