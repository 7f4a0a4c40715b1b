#pragma once
// The audio host: owns the backend, hands out voices to sources, applies the listener's
// volume and pause to every voice, and ticks the backend once a frame (hooked into the frame
// loop with the first voice; reset with the host, which brings back a fresh null backend).
//
// Voice ids given out here belong to the host, not to a backend: replacing the backend ends
// every voice, and an old id never reaches a voice of the new backend.

#include <functional>
#include <memory>
#include <string>

#include "platform/sound/AudioBackend.h"
#include "platform/sound/AudioClip.h"

namespace engine {

class NullAudioBackend;

class Audio {
public:
  // Replaces the backend (nullptr: a new null backend). Every voice of the old one ends.
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
  static AudioBackend& Backend();
  // The backend when it is the null backend, else nullptr.
  static NullAudioBackend* NullBackend();

  // Clips by path for templates; loading them is the resource layer's work.
  using ClipProvider = std::function<std::shared_ptr<AudioClip>(const std::string& path)>;
  static void SetClipProvider(ClipProvider provider);
  // The provider's clip, or nullptr without a provider or when it has none.
  static std::shared_ptr<AudioClip> LoadClip(const std::string& path);

  // Voices. `volume` is the sound's own (0..1); the backend gets it times the listener's
  // volume. A voice is paused while it is paused itself or the listener is.
  static VoiceId StartVoice(const std::shared_ptr<AudioClip>& clip, float volume, bool loop);
  static void StopVoice(VoiceId voice);
  static void PauseVoice(VoiceId voice);
  static void ResumeVoice(VoiceId voice);
  static void SetVoiceVolume(VoiceId voice, float volume);
  static double VoicePosition(VoiceId voice);  // 0 once the voice is gone
  // Not stopped and not run to its end (paused voices included).
  static bool IsVoicePlaying(VoiceId voice);

  // The listener's volume (0..1) and pause, applied to every voice at once.
  static float ListenerVolume();
  static void SetListenerVolume(float volume);
  static bool ListenerPaused();
  static void SetListenerPaused(bool paused);

  static void Tick();  // the per-frame work
  static void Reset();
};

}  // namespace engine
