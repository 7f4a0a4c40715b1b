/*
 * Plays clips on SDL_mixer channels and tracks each playing sound as a voice with its own id.
 * Start decodes the clip or reuses its chunk, takes a channel and records the voice in two maps,
 * one from id to voice and one from channel to the id that owns it. The other calls go through
 * Live, which checks both maps and the mixer, so an old id cannot touch a channel that has passed
 * to a later voice. Update has to be called regularly, as it advances positions and forgets ended
 * voices.
 */
#include "platform/sdl/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/io/Paths.h"
#include "platform/sound/NullAudioBackend.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
// SDL_mixer counts this in sample frames: 1024 at 44100 Hz is about 23 ms of sound.
constexpr int kChunkBytes = 1024;
constexpr int kInitialChannels = 16;

bool gOpen = false;          // one mixer backend at a time: channels are global to SDL_mixer
// Raised before use, so the first device gets 1 and a ClipChunk's default 0 does not match it.
unsigned gGeneration = 0;    // counts device openings
std::atomic<bool> gFallbackLogged{false};

// What a clip keeps of this backend: its decoded chunk (null when it could not be decoded),
// tagged with the device opening it was decoded for.
struct ClipChunk {
  unsigned generation = 0;
  std::shared_ptr<Mix_Chunk> chunk;
};

// MIX_MAX_VOLUME is 128, so 0.5 gives 64; values outside 0..1 are clamped first.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Each failure undoes the steps that had succeeded before it, so a later call can start afresh.
std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  if (gOpen) return fail("a mixer backend is already open");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
    // The message is copied before the clean-up calls, which could replace it.
    std::string why = std::string("SDL_mixer: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(why);
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  Uint16 format = 0;
  // Chunk lengths are worked out from what the mixer reports here, not from the values requested
  // above.
  Mix_QuerySpec(&backend->frequency_, &format, &backend->outputChannels_);
  backend->bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
  backend->channels_ = Mix_AllocateChannels(kInitialChannels);
  backend->generation_ = ++gGeneration;
  gOpen = true;
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Playback stops before the voices let go of their chunks, and both happen while the device is
  // still open. gOpen is cleared last, when a new backend may open.
  Mix_HaltChannel(-1);
  voices_.clear();
  channelOwner_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOpen = false;
}

// Returns the chunk kept on the clip if it belongs to this device, even when it is null from an
// earlier failure. Chunks are converted to the device's format as they load, so one from another
// opening is decoded again. The cast is unchecked: backendData must hold a ClipChunk or nothing.
std::shared_ptr<Mix_Chunk> SdlAudioBackend::Decode(AudioClip& clip) {
  if (auto cached = std::static_pointer_cast<ClipChunk>(clip.backendData); cached && cached->generation == generation_)
    return cached->chunk;
  Mix_Chunk* raw = nullptr;
  std::string source;
  if (clip.bytes && !clip.bytes->empty()) {
    source = clip.path.empty() ? clip.name : clip.path;
    // The stream reads the clip's bytes in place without copying them, so they must stay put until
    // it is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes->data(), static_cast<int>(clip.bytes->size()));
    if (rw) {
      // Closed here: SDL_mixer leaves the stream open on some failures even when asked to close it.
      raw = Mix_LoadWAV_RW(rw, 0);
      SDL_RWclose(rw);
    }
  } else if (!clip.path.empty()) {
    std::filesystem::path file(clip.path);
    if (file.is_relative()) file = Paths::PackagePath() / file;
    source = file.string();
    raw = Mix_LoadWAV(source.c_str());
  } else {
    source = clip.name;
  }
  auto entry = std::make_shared<ClipChunk>();
  entry->generation = generation_;
  if (raw) {
    entry->chunk = std::shared_ptr<Mix_Chunk>(raw, Mix_FreeChunk);
    // A length already set on the clip is kept.
    if (clip.length <= 0) clip.length = ChunkSeconds(*raw);
  } else {
    Log::Error("audio clip cannot be played: " + source + (source.empty() ? "" : " ") + "(" + Mix_GetError() + ")");
  }
  clip.backendData = entry;  // a failed decode is not retried for this device
  return entry->chunk;
}

double SdlAudioBackend::ChunkSeconds(const Mix_Chunk& chunk) const {
  // At 44100 Hz, 2 channels and 2 bytes a sample this is 176400, so a chunk of 352800 bytes lasts
  // 2 seconds.
  double bytesPerSecond = static_cast<double>(frequency_) * outputChannels_ * bytesPerSample_;
  return bytesPerSecond > 0 ? chunk.alen / bytesPerSecond : 0.0;
}

// Returns 0 when nothing could be started; real ids count up from 1.
VoiceId SdlAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  if (!clip) return 0;
  std::shared_ptr<Mix_Chunk> chunk = Decode(*clip);
  if (!chunk) return 0;
  int channel = Mix_PlayChannel(-1, chunk.get(), loop ? -1 : 0);
  if (channel < 0) {
    // Every channel is busy: make more and try once again.
    channels_ = Mix_AllocateChannels(channels_ * 2);
    channel = Mix_PlayChannel(-1, chunk.get(), loop ? -1 : 0);
  }
  if (channel < 0) {
    Log::Error(std::string("audio: no channel for ") + clip->name + " (" + Mix_GetError() + ")");
    return 0;
  }
  // A channel keeps the volume of its last sound, so it must be set for every new one.
  Mix_Volume(channel, MixVolume(volume));
  // The channel was free, so whatever voice had it before has ended.
  if (auto it = channelOwner_.find(channel); it != channelOwner_.end()) voices_.erase(it->second);
  VoiceId id = nextId_++;
  channelOwner_[channel] = id;
  // Taken before the next line moves the chunk away.
  double length = ChunkSeconds(*chunk);
  voices_[id] = Voice{channel, std::move(chunk), length, 0, loop, false};
  return id;
}

// Both tests are needed: a busy channel may belong to a later voice, and an owner entry outlasts a
// sound that ended by itself. Mix_Playing also counts paused channels, so a paused voice stays
// live.
bool SdlAudioBackend::Live(VoiceId id, const Voice& voice) const {
  auto owner = channelOwner_.find(voice.channel);
  return owner != channelOwner_.end() && owner->second == id && Mix_Playing(voice.channel) != 0;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && Live(voice, it->second) ? it->second.channel : -1;
}

// Halts the channel only if this voice still owns it, otherwise a later voice would be cut off.
// The record goes either way, and an unknown id does nothing.
void SdlAudioBackend::Stop(VoiceId voice) {
  int channel = ChannelOf(voice);
  if (channel >= 0) {
    Mix_HaltChannel(channel);
    channelOwner_.erase(channel);
  }
  voices_.erase(voice);
}

void SdlAudioBackend::Pause(VoiceId voice) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_Pause(channel);
  // ChannelOf has found the voice, so the lookup cannot insert an empty one.
  voices_[voice].paused = true;
}

void SdlAudioBackend::Resume(VoiceId voice) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_Resume(channel);
  voices_[voice].paused = false;
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
  int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

double SdlAudioBackend::Position(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && Live(voice, it->second) ? it->second.position : 0.0;
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const { return ChannelOf(voice) >= 0; }

void SdlAudioBackend::DropEnded() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (Live(it->first, it->second)) {
      ++it;
      continue;
    }
    auto owner = channelOwner_.find(it->second.channel);
    // The channel may already have a new owner, whose entry must remain.
    if (owner != channelOwner_.end() && owner->second == it->first) channelOwner_.erase(owner);
    it = voices_.erase(it);
  }
}

// Ended voices are dropped even when no time has passed. With a length of 2, a position of 1.9 and
// a step of 0.3, a loop wraps to 0.2 and a single play stops at 2.
void SdlAudioBackend::Update(double unscaledDeltaSeconds) {
  DropEnded();
  if (unscaledDeltaSeconds <= 0) return;
  for (auto& [id, voice] : voices_) {
    if (voice.paused) continue;
    voice.position += unscaledDeltaSeconds;
    // With no known length there is nothing to wrap or limit by, so the position just grows.
    if (voice.length <= 0) continue;
    voice.position = voice.loop ? std::fmod(voice.position, voice.length) : std::min(voice.position, voice.length);
  }
}

std::unique_ptr<AudioBackend> MakeAudioBackend() {
  // The static initialiser registers the reset hook once, however often backends are made.
  static const bool hooked = [] {
    OnHostReset([] { gFallbackLogged = false; });
    return true;
  }();
  (void)hooked;
  std::string error;
  if (auto backend = SdlAudioBackend::Open(&error)) return backend;
  // exchange returns the old value, so only the first failure since a reset is logged. A mixer
  // that is already open also leads here, and the caller gets the null backend.
  if (!gFallbackLogged.exchange(true)) Log::Warning("no audio device, sound is off: " + error);
  return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
