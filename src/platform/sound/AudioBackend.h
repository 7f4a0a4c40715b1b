#pragma once
// What plays sound. Every sound is a voice: a clip started at its beginning with a volume
// and a loop flag, which then runs on its own until it is stopped or (when it does not loop)
// reaches the clip's end. One-shots are voices like any other. Volumes given to a backend
// are final (0..1, the listener's volume already applied); the backend keeps no notion of
// sources or listeners.

#include <cstdint>
#include <memory>

#include "platform/sound/AudioClip.h"

namespace engine {

// A voice of one backend; 0 is no voice. Ids are never reused by the same backend.
using VoiceId = std::uint64_t;

class AudioBackend {
public:
  virtual ~AudioBackend() = default;

  // Starts a voice at the clip's beginning, unpaused. Returns 0 when the clip cannot be played.
  virtual VoiceId Start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
  // The calls below ignore ids they do not know (voices that ended or were stopped).
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Seconds into the clip; 0 for a voice that is gone.
  virtual double Position(VoiceId voice) const = 0;
  // The voice is still there: not stopped and not run to its end. A paused voice is.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Once a frame, with the frame's real time in seconds.
  virtual void Update(double unscaledDeltaSeconds) = 0;
};

}  // namespace engine
