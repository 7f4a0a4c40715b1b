#pragma once
// The game's sound effects and background music. Effects are fire-and-forget clips addressed
// by eAudioId, each on its own "AudioSource" child of the manager; the music is one looping
// clip that starts as soon as the manager exists and pauses while an ad is shown
// (MsgType::ADS_WATCH_CHANGE, a bool payload). Two settings switch effects and music off.
//
//   AudioManager::PlayOneShot(eAudioId::win);
//   engine::AudioSource* loop = AudioManager::PlayLoop(eAudioId::coin_collect);
//   AudioManager::Stop(loop);

#include <any>
#include <map>
#include <memory>
#include <string>

#include "audio/eAudioId.h"
#include "platform/scene/Ref.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioSource.h"
#include "util/MonoSingleton.h"

class AudioManager : public MonoSingletionBase<AudioManager> {
public:
  static constexpr const char* AUDIO_ROOT = "audio";
  static constexpr float MAX_MUSIC_VOL = 0.8f;
  // The mute settings live in the preferences store (PrefsKey::KEY_SOUND_EFFECT and
  // KEY_SOUND_MUSIC: int, 1 = muted, absent = 0).
  static bool IsMuted();
  static void SetIsMuted(bool muted);
  static bool IsMusicMuted();
  // Sets the music's volume at once (when the music plays), then stores the setting.
  static void SetIsMusicMuted(bool muted);

  // Plays the sound on a new source; nullptr when effects are muted and `isCheckMuted`, or
  // when the sound has no clip. One-shot sources remove themselves at clip length + 2 s.
  engine::AudioSource* Play(eAudioId id, bool isLoop, bool isCheckMuted);
  static engine::AudioSource* PlayOneShot(eAudioId id);
  // A looping effect (silent when effects are muted); stop it with Stop.
  static engine::AudioSource* PlayLoop(eAudioId id);
  // Pauses the source and removes its object 0.1 s later; nothing for a source that is gone.
  static void Stop(const engine::Ref<engine::AudioSource>& source);

  void PlayMusic();
  void SetMusicPause(bool isPause);
  // Music volume MAX_MUSIC_VOL when `value` and music is not muted, else 0.
  void SetMusicVolume(bool value);
  // The music's source; empty until PlayMusic found the clip.
  engine::Ref<engine::AudioSource> musicAS;

  static std::string GetAudioPath(eAudioId id);

  std::string TypeName() const override { return "AudioManager"; }

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  void OnAdsWatchChange(const std::any& payload);
  std::shared_ptr<engine::AudioClip> LoadClip(eAudioId id);

  // Loaded clips; a failed load stays as an empty entry so it is not tried again.
  std::map<eAudioId, std::shared_ptr<engine::AudioClip>> dictionary;
  // Per-sound volumes; sounds without an entry play at MAX_MUSIC_VOL.
  std::map<eAudioId, float> volumesCtl;
};
