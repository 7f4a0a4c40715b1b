#pragma once
// Sound through SDL2_mixer. Each voice plays on a mixer channel (the channel count grows
// when every channel is busy); a clip (OGG, WAV or MP3: its bytes when the loader read them,
// else the file at its path, relative paths under the package folder) is decoded the first
// time it starts and the decoded chunk is kept on the clip. Pause and resume keep the
// channel's place. Positions are the time a voice has played, advanced by Update while it
// is not paused (wrapping for loops). A voice whose channel stopped, or went to a later
// voice, is over. Only one mixer backend is open at a time.

#include <map>
#include <memory>
#include <string>

#include "platform/sound/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
  // Opens the audio device; nullptr with the reason in `error` when there is none.
  static std::unique_ptr<SdlAudioBackend> Open(std::string* error = nullptr);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  VoiceId Start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  double Position(VoiceId voice) const override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(double unscaledDeltaSeconds) override;

  // The mixer channel of a voice that still plays, else -1.
  int ChannelOf(VoiceId voice) const;

private:
  struct Voice {
    int channel = -1;
    std::shared_ptr<Mix_Chunk> chunk;  // kept alive while it plays
    double length = 0;                 // seconds
    double position = 0;
    bool loop = false;
    bool paused = false;
  };
  SdlAudioBackend() = default;
  std::shared_ptr<Mix_Chunk> Decode(AudioClip& clip);
  double ChunkSeconds(const Mix_Chunk& chunk) const;
  bool Live(VoiceId id, const Voice& voice) const;
  void DropEnded();

  std::map<VoiceId, Voice> voices_;
  std::map<int, VoiceId> channelOwner_;
  VoiceId nextId_ = 1;
  int channels_ = 0;
  int frequency_ = 0;
  int outputChannels_ = 0;
  int bytesPerSample_ = 0;
  unsigned generation_ = 0;  // tells this device's chunks from those of an earlier one
};

// The mixer backend, or the null backend when no audio device opens (logged once until the
// host is reset).
std::unique_ptr<AudioBackend> MakeAudioBackend();

}  // namespace engine
