#pragma once
// Registers the sound components for templates: "AudioSource" (settings "clip" (a path,
// resolved through Audio::LoadClip), "volume", "loop", "playOnAwake", "mute") and
// "AudioListener".

namespace engine {

void RegisterSoundComponents();

}  // namespace engine
