#pragma once
// The default backend: plays nothing, but keeps every voice with its clip, volume, loop flag,
// pause and position, and advances positions with the frame's real time, so audio logic can
// be tested headless. A voice does not advance in the frame it was started in; a voice that
// does not loop ends when its position reaches the clip's length, a looping one wraps.

#include <string>
#include <vector>

#include "platform/sound/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
  struct Voice {
    VoiceId id = 0;
    std::string clip;  // the clip's name
    float volume = 0;  // as given by the host, the listener's volume included
    bool loop = false;
    bool paused = false;
    double position = 0;
  };
  struct StartRecord {
    VoiceId id = 0;
    std::string clip;
    float volume = 0;
    bool loop = false;
  };

  VoiceId Start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  double Position(VoiceId voice) const override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(double unscaledDeltaSeconds) override;

  // What plays now, in the order the voices were started.
  std::vector<Voice> Voices() const;
  // The voice with this id, or nullptr once it is gone.
  const Voice* Find(VoiceId voice) const;
  // The voices playing this clip (by name) now.
  std::vector<Voice> VoicesOf(const std::string& clipName) const;
  // Every start since the backend was made (or the log was cleared), in order.
  const std::vector<StartRecord>& Starts() const { return starts_; }
  void ClearStarts() { starts_.clear(); }

private:
  struct Entry {
    Voice state;
    std::shared_ptr<AudioClip> clip;
    std::int64_t startFrame = 0;
  };
  Entry* FindEntry(VoiceId voice);
  const Entry* FindEntry(VoiceId voice) const;

  std::vector<Entry> voices_;
  std::vector<StartRecord> starts_;
  VoiceId nextId_ = 1;
};

}  // namespace engine
