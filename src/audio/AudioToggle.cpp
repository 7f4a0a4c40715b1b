/*
 * Ties a switch to one of AudioManager's two mute settings: a click writes the flipped setting,
 * and Init reads it back to choose which of two nodes is shown.
 */
#include "audio/AudioToggle.h"

#include "audio/AudioManager.h"

bool AudioToggle::IsMuted() const {
  switch (type) {
    case Type::Music: return AudioManager::IsMusicMuted();
    case Type::SoundEffect: return AudioManager::IsMuted();
  }
  return true;
}

void AudioToggle::SetIsMuted(bool muted) {
  switch (type) {
    case Type::Music: AudioManager::SetIsMusicMuted(muted); break;
    case Type::SoundEffect: AudioManager::SetIsMuted(muted); break;
  }
}

void AudioToggle::Init() {
  const bool muted = IsMuted();
  if (engine::Node* open = openGo.get()) open->SetActive(!muted);
  if (engine::Node* close = closeGo.get()) close->SetActive(muted);
}

void AudioToggle::OnEvent() {
  SetIsMuted(!IsMuted());
  Init();
}

void AudioToggle::Start() { Init(); }

void AudioToggle::OnEnable() {
  // An unset btn falls back to a Button on the same node. OnDisable removes the listener again, so
  // re-enabling does not make one click flip the setting twice.
  if (!btn) btn = GetComponent<engine::Button>();
  if (engine::Button* b = btn.get()) b->onClick.Add(engine::Delegate<void()>(this, &AudioToggle::OnEvent));
  Init();
}

void AudioToggle::OnDisable() {
  if (engine::Button* b = btn.get()) b->onClick.Remove(engine::Delegate<void()>(this, &AudioToggle::OnEvent));
}
