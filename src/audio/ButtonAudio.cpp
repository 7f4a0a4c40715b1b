/*
 * Plays a sound on a click by listening to the Button on the same object while enabled.
 */
#include "audio/ButtonAudio.h"

#include "audio/AudioManager.h"
#include "audio/ButtonAudioIgnore.h"

void ButtonAudio::PlayOneShot() {
  // Tested at click time, so a marker added later still silences the button.
  if (GetComponent<ButtonAudioIgnore>()) return;
  AudioManager::PlayOneShot(audioId);
}

void ButtonAudio::Awake() { button = GetComponent<engine::Button>(); }

void ButtonAudio::OnEnable() {
  if (engine::Button* b = button.get()) b->onClick.Add(engine::Delegate<void()>(this, &ButtonAudio::PlayOneShot));
}

void ButtonAudio::OnDisable() {
  if (engine::Button* b = button.get()) b->onClick.Remove(engine::Delegate<void()>(this, &ButtonAudio::PlayOneShot));
}
