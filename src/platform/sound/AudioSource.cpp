/*
 * Plays one main voice and a list of one-shots through Audio, holding only their ids. Volume, mute
 * and pause changes are passed on to the main voice and the one-shots alike. Voices can end by
 * themselves, so a stored id may be stale; Audio ignores such ids, and DropEnded prunes the
 * one-shot list before Pause and PlayOneShot use it.
 */
#include "platform/sound/AudioSource.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/sound/Audio.h"

namespace engine {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

void AudioSource::Play() {
  if (!CanPlay()) return;
  // Read before UnPause clears paused_. If the main voice ended or never started, the paused
  // one-shots still resume, but the clip starts from its beginning.
  bool resumes = paused_ && Audio::IsVoicePlaying(voice_);
  UnPause();
  if (resumes) return;
  Audio::StopVoice(voice_);
  voice_ = clip_ ? Audio::StartVoice(clip_, VoiceVolume(1), loop_) : 0;
}

void AudioSource::Stop() {
  Audio::StopVoice(voice_);
  voice_ = 0;
  for (const OneShot& shot : oneShots_) Audio::StopVoice(shot.voice);
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  DropEnded();
  // With nothing playing the source does not become paused, so a later one-shot is not held back.
  if (paused_ || (!Audio::IsVoicePlaying(voice_) && oneShots_.empty())) return;
  paused_ = true;
  Audio::PauseVoice(voice_);
  for (const OneShot& shot : oneShots_) Audio::PauseVoice(shot.voice);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Audio::ResumeVoice(voice_);
  for (const OneShot& shot : oneShots_) Audio::ResumeVoice(shot.voice);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    Log::Warning("PlayOneShot was called with a null AudioClip.");
    return;
  }
  if (!CanPlay()) return;
  DropEnded();
  // Only the lower end is limited here. At volume 0.5 a scale of 3 asks for 1.5, which Audio
  // clamps to 1; the scale is kept, so lowering the volume to 0.2 gives 0.6.
  float scale = std::max(0.0f, volumeScale);
  VoiceId voice = Audio::StartVoice(clip, VoiceVolume(scale), false);
  if (!voice) return;
  oneShots_.push_back({voice, scale});
  // A one-shot started on a paused source waits with the others until UnPause.
  if (paused_) Audio::PauseVoice(voice);
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  if (Audio::IsVoicePlaying(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [](const OneShot& shot) { return Audio::IsVoicePlaying(shot.voice); });
}

double AudioSource::time() const { return Audio::VoicePosition(voice_); }

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

bool AudioSource::CanPlay() const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("Can not play a disabled audio source (" + name() + ")");
  return false;
}

// Muting sends volume zero instead of stopping the voice, so its position moves on and unmuting
// picks it up there.
float AudioSource::VoiceVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }

void AudioSource::ApplyVolume() {
  Audio::SetVoiceVolume(voice_, VoiceVolume(1));
  for (const OneShot& shot : oneShots_) Audio::SetVoiceVolume(shot.voice, VoiceVolume(shot.scale));
}

void AudioSource::DropEnded() {
  std::erase_if(oneShots_, [](const OneShot& shot) { return !Audio::IsVoicePlaying(shot.voice); });
}

}  // namespace engine
