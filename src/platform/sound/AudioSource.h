#pragma once
// The audio source component: plays its clip (looping or not) and any number of one-shots
// alongside it, each as a voice of the audio host. A source plays only while it is enabled
// and active in the hierarchy; disabling or destroying it stops everything it plays, and
// enabling it with playOnAwake set plays its clip from the start.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/sound/AudioBackend.h"
#include "platform/sound/AudioClip.h"

namespace engine {

class AudioSource : public Component {
public:
  AudioSource() = default;
  ~AudioSource() override;

  std::string TypeName() const override { return "AudioSource"; }

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // The clip for the next Play; what plays now goes on.
  void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  // 0..1 (clamped); applies at once to the clip and the one-shots playing now.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  // Kept for game code; the backends play every clip at its own speed.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch; }
  // Taken by the next Play.
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // Silences what plays (it keeps running) until unmuted.
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  // Plays the clip from its start; on a paused source, resumes where it was instead.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Holds the clip and the one-shots where they are; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Plays `clip` once beside whatever plays, at volume × volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

  // Something of this source plays and it is not paused.
  bool isPlaying() const;
  // Seconds into the clip started by Play; 0 when it is not playing.
  double time() const;

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  bool CanPlay() const;
  float VoiceVolume(float scale) const;
  void ApplyVolume();
  void DropEnded();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool paused_ = false;
  VoiceId voice_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
