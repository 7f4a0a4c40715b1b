/*
 * Simulates voices without sound: a started clip becomes an entry in one list, and its position
 * moves only in the per-frame update, which also drops voices that have run out. Being in that
 * list is what playing means here, so a paused voice still counts. The controls ignore an id that
 * has left the list, and its position reads as 0. Starts are logged apart from the list, so that
 * log still names voices that have ended.
 */
#include "platform/sound/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace engine {

VoiceId NullAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  // Ids count up from 1, so 0 stands for no voice.
  if (!clip) return 0;
  Entry entry;
  entry.state.id = nextId_++;
  entry.state.clip = clip->name;
  entry.state.volume = volume;
  entry.state.loop = loop;
  entry.clip = clip;
  entry.startFrame = Time::frameCount();
  starts_.push_back({entry.state.id, clip->name, volume, loop});
  voices_.push_back(std::move(entry));
  return voices_.back().state.id;
}

void NullAudioBackend::Stop(VoiceId voice) {
  std::erase_if(voices_, [&](const Entry& e) { return e.state.id == voice; });
}

void NullAudioBackend::Pause(VoiceId voice) {
  if (Entry* e = FindEntry(voice)) e->state.paused = true;
}

void NullAudioBackend::Resume(VoiceId voice) {
  if (Entry* e = FindEntry(voice)) e->state.paused = false;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (Entry* e = FindEntry(voice)) e->state.volume = volume;
}

double NullAudioBackend::Position(VoiceId voice) const {
  const Entry* e = FindEntry(voice);
  return e ? e->state.position : 0;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const { return FindEntry(voice) != nullptr; }

void NullAudioBackend::Update(double unscaledDeltaSeconds) {
  std::int64_t frame = Time::frameCount();
  std::erase_if(voices_, [&](Entry& e) {
    if (e.state.paused || e.startFrame == frame) return false;
    double length = e.clip->length;
    e.state.position += unscaledDeltaSeconds;
    if (e.state.position < length) return false;
    if (!e.state.loop) return true;
    // Wrapping keeps the overshoot: with length 2, position 1.9 and a delta of 0.3 give 2.2, which
    // becomes 0.2. A zero length is caught first, as fmod by 0 gives NaN.
    e.state.position = length > 0 ? std::fmod(e.state.position, length) : 0;
    return false;
  });
}

std::vector<NullAudioBackend::Voice> NullAudioBackend::Voices() const {
  std::vector<Voice> out;
  out.reserve(voices_.size());
  for (const Entry& e : voices_) out.push_back(e.state);
  return out;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  const Entry* e = FindEntry(voice);
  // Points into the list, so a later Start, Stop or Update can invalidate it.
  return e ? &e->state : nullptr;
}

std::vector<NullAudioBackend::Voice> NullAudioBackend::VoicesOf(const std::string& clipName) const {
  std::vector<Voice> out;
  for (const Entry& e : voices_)
    if (e.state.clip == clipName) out.push_back(e.state);
  return out;
}

NullAudioBackend::Entry* NullAudioBackend::FindEntry(VoiceId voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Entry& e) { return e.state.id == voice; });
  return it == voices_.end() ? nullptr : &*it;
}

const NullAudioBackend::Entry* NullAudioBackend::FindEntry(VoiceId voice) const {
  return const_cast<NullAudioBackend*>(this)->FindEntry(voice);
}

}  // namespace engine
