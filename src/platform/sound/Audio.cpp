/*
 * Keeps a table of voices that maps the ids given to callers onto the current backend's own ids,
 * together with each voice's volume and pause flag. Calls on a voice look it up there, mostly
 * through Live, which also discards a voice the backend has finished. The listener's volume and
 * pause are combined with the voice's own values before they reach the backend. StartVoice hooks
 * Tick into the frame loop, where it advances the backend and clears out ended voices.
 */
#include "platform/sound/Audio.h"

#include <algorithm>
#include <map>

#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/core/Time.h"
#include "platform/sound/NullAudioBackend.h"

namespace engine {
namespace {

struct Voice {
  VoiceId backendVoice = 0;
  float volume = 1;     // the sound's own, before the listener's volume
  bool paused = false;  // by its source
};

struct AudioState {
  std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
  std::map<VoiceId, Voice> voices;
  Audio::ClipProvider clipProvider;
  float listenerVolume = 1;
  bool listenerPaused = false;
  bool hooked = false;
  VoiceId nextVoice = 1;  // kept across resets, so an id from before never names a later voice
};

// Made on first use and kept to the end of the process: sources deleted late (at exit) may
// still stop their voices.
AudioState& state() {
  static AudioState* s = [] {
    auto* created = new AudioState();
    // Registered along with the state's creation, so it happens once per process.
    OnHostReset([] { Audio::Reset(); });
    return created;
  }();
  return *s;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A voice at 0.8 under a listener at 0.5 plays at 0.4; the voice's own 0.8 stays stored, so
// raising the listener again restores it.
float Effective(const Voice& v) { return Clamp01(v.volume * state().listenerVolume); }

// The host's record of a voice that the backend still plays; ended voices are dropped.
Voice* Live(VoiceId id) {
  auto& s = state();
  auto it = s.voices.find(id);
  if (it == s.voices.end()) return nullptr;
  // Callers must expect null even for an id that was valid a moment ago. A returned pointer holds
  // until that voice is erased from the map.
  if (!s.backend->IsPlaying(it->second.backendVoice)) {
    s.voices.erase(it);
    return nullptr;
  }
  return &it->second;
}

void EnsureHooked() {
  auto& s = state();
  if (s.hooked) return;
  s.hooked = true;
  FrameLoop::AddHandler(FramePhase::LateUpdate, "audio", [] { Audio::Tick(); });
}

}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  auto& s = state();
  // The stored backend ids mean something only to the old backend, so its voices are stopped
  // before it is replaced.
  for (auto& [id, v] : s.voices) s.backend->Stop(v.backendVoice);
  s.voices.clear();
  s.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

AudioBackend& Audio::Backend() { return *state().backend; }

NullAudioBackend* Audio::NullBackend() { return dynamic_cast<NullAudioBackend*>(state().backend.get()); }

void Audio::SetClipProvider(ClipProvider provider) { state().clipProvider = std::move(provider); }

std::shared_ptr<AudioClip> Audio::LoadClip(const std::string& path) {
  auto& provider = state().clipProvider;
  return provider ? provider(path) : nullptr;
}

VoiceId Audio::StartVoice(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  if (!clip) return 0;
  auto& s = state();
  EnsureHooked();
  Voice v;
  v.volume = Clamp01(volume);
  v.backendVoice = s.backend->Start(clip, Effective(v), loop);
  if (!v.backendVoice) return 0;
  // Backends start voices unpaused, so a listener pause has to be applied by hand. v.paused stays
  // false, which lets SetListenerPaused(false) set the voice going.
  if (s.listenerPaused) s.backend->Pause(v.backendVoice);
  VoiceId id = s.nextVoice++;
  s.voices[id] = v;
  return id;
}

void Audio::StopVoice(VoiceId voice) {
  auto& s = state();
  auto it = s.voices.find(voice);
  if (it == s.voices.end()) return;
  s.backend->Stop(it->second.backendVoice);
  s.voices.erase(it);
}

void Audio::PauseVoice(VoiceId voice) {
  Voice* v = Live(voice);
  if (!v || v->paused) return;
  v->paused = true;
  // Under a listener pause the backend voice is already held, so recording the flag is enough; it
  // then keeps the voice held when the listener resumes.
  if (!state().listenerPaused) state().backend->Pause(v->backendVoice);
}

void Audio::ResumeVoice(VoiceId voice) {
  Voice* v = Live(voice);
  if (!v || !v->paused) return;
  v->paused = false;
  // While the listener is paused the voice must stay silent; with its flag cleared,
  // SetListenerPaused(false) resumes it later.
  if (!state().listenerPaused) state().backend->Resume(v->backendVoice);
}

void Audio::SetVoiceVolume(VoiceId voice, float volume) {
  Voice* v = Live(voice);
  if (!v) return;
  v->volume = Clamp01(volume);
  state().backend->SetVolume(v->backendVoice, Effective(*v));
}

double Audio::VoicePosition(VoiceId voice) {
  Voice* v = Live(voice);
  return v ? state().backend->Position(v->backendVoice) : 0;
}

bool Audio::IsVoicePlaying(VoiceId voice) { return Live(voice) != nullptr; }

float Audio::ListenerVolume() { return state().listenerVolume; }

void Audio::SetListenerVolume(float volume) {
  auto& s = state();
  s.listenerVolume = Clamp01(volume);
  // Effective reads listenerVolume from the state, so the new value has to be stored before this
  // loop.
  for (auto& [id, v] : s.voices) s.backend->SetVolume(v.backendVoice, Effective(v));
}

bool Audio::ListenerPaused() { return state().listenerPaused; }

void Audio::SetListenerPaused(bool paused) {
  auto& s = state();
  // Only a real change goes on to the backend, so repeated calls do not pause or resume voices
  // twice.
  if (s.listenerPaused == paused) return;
  s.listenerPaused = paused;
  for (auto& [id, v] : s.voices) {
    if (v.paused) continue;  // held by its source either way
    if (paused)
      s.backend->Pause(v.backendVoice);
    else
      s.backend->Resume(v.backendVoice);
  }
}

void Audio::Tick() {
  auto& s = state();
  // Update comes first, so voices that end during this frame's step are dropped in the same tick.
  s.backend->Update(Time::unscaledDeltaTime());
  std::erase_if(s.voices, [&](const auto& entry) { return !s.backend->IsPlaying(entry.second.backendVoice); });
}

void Audio::Reset() {
  SetBackend(nullptr);
  auto& s = state();
  s.clipProvider = nullptr;
  s.listenerVolume = 1;
  s.listenerPaused = false;
  // Lets the next StartVoice add the Tick handler again.
  s.hooked = false;
}

}  // namespace engine
