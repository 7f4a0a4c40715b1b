/*
 * Plays effects and the background music, creating a child node with its own AudioSource for each
 * sound started. Play gets its clip from LoadClip, which searches the files on the first request
 * for an id and answers from the cache afterwards. Muting works in two ways: a muted effect is not
 * started, while muted music keeps looping at volume 0. Awake subscribes to the ad message and
 * starts the music, and OnDestroy ends the subscription.
 */
#include "audio/AudioManager.h"

#include "progress/PrefsKey.h"
#include "progress/PrefsManager.h"

#include <filesystem>
#include <system_error>

#include "audio/ClipLength.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/core/Timer.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/scene/Node.h"
#include "resources/AssetDecode.h"
#include "ui/Message.h"
#include "ui/MsgType.h"

namespace {

// The built-in resources name a clip without its extension; these are the formats it may
// be stored in, tried in this order.
constexpr const char* kClipExtensions[] = {".ogg", ".wav", ".mp3"};

// Seconds a one-shot source outlives its clip, and a stopped source lingers.
constexpr double kOneShotTail = 2.0;
constexpr double kStopDelay = 0.1;

// The clip of a built-in resource named without extension, decoded as the resource layer
// decodes every built-in file; nullptr when there is none or it cannot be read.
std::shared_ptr<engine::AudioClip> LoadBuiltInClip(const std::string& path) {
  const std::filesystem::path root = engine::Paths::PackagePath();
  for (const char* ext : kClipExtensions) {
    // For "audio/win" this tries audio/win.ogg, then .wav, then .mp3. A file that is missing,
    // unreadable or fails to decode moves the search on to the next extension.
    const std::string file = path + ext;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(root / file, ec)) continue;
    std::string error;
    auto bytes = engine::ReadFile(root / file, &error);
    if (!bytes) continue;
    DecodedAsset decoded = DecodeAsset(file, AssetType::AudioClip, std::move(*bytes));
    if (!decoded.error.empty()) continue;
    auto clip = decoded.object.As<engine::AudioClip>();
    if (!clip) continue;
    // The decoder leaves the length to the backend; the manager needs it for one-shots.
    if (clip->length <= 0 && clip->bytes) clip->length = WavLengthSeconds(*clip->bytes).value_or(0.0);
    return clip;
  }
  return nullptr;
}

}  // namespace

bool AudioManager::IsMuted() { return PrefsManager::inst().GetInt(PrefsKey::KEY_SOUND_EFFECT, 0) == 1; }

void AudioManager::SetIsMuted(bool muted) { PrefsManager::inst().SetInt(PrefsKey::KEY_SOUND_EFFECT, muted ? 1 : 0); }

bool AudioManager::IsMusicMuted() { return PrefsManager::inst().GetInt(PrefsKey::KEY_SOUND_MUSIC, 0) == 1; }

void AudioManager::SetIsMusicMuted(bool muted) {
  // Without a manager there is no volume to change and only the setting is stored.
  if (HasInstance()) {
    if (engine::AudioSource* music = Instance()->musicAS.get()) music->SetVolume(muted ? 0.0f : MAX_MUSIC_VOL);
  }
  PrefsManager::inst().SetInt(PrefsKey::KEY_SOUND_MUSIC, muted ? 1 : 0);
}

std::string AudioManager::GetAudioPath(eAudioId id) { return std::string(AUDIO_ROOT) + "/" + AudioIdName(id); }

std::shared_ptr<engine::AudioClip> AudioManager::LoadClip(eAudioId id) {
  // Tests for the entry, not the clip, so a remembered failure returns null here without another
  // file search or error line.
  if (auto it = dictionary.find(id); it != dictionary.end()) return it->second;
  const std::string path = GetAudioPath(id);
  auto clip = LoadBuiltInClip(path);
  if (!clip) engine::Log::Error("load audioclip failured:" + path);
  dictionary[id] = clip;
  return clip;
}

engine::AudioSource* AudioManager::Play(eAudioId id, bool isLoop, bool isCheckMuted) {
  engine::Log::Info("play audio " + AudioIdName(id));
  // Checked before the clip is loaded, so a muted effect costs no file access and creates no node.
  if (isCheckMuted && IsMuted()) return nullptr;
  auto clip = LoadClip(id);
  if (!clip) return nullptr;

  engine::Node* holder = engine::Node::Create("AudioSource", node());
  auto* source = holder->AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  if (!isLoop) {
    engine::Ref<engine::Node> target(holder);
    // A one-shot of 1.5 s has its node removed after 3.5 s. Looping sources get no timer and need
    // Stop.
    engine::TimerExtensions::AttachTimer(*holder, clip->length + kOneShotTail, [target] {
      if (engine::Node* n = target.get()) engine::Node::Destroy(n);
    });
  }
  auto volume = volumesCtl.find(id);
  source->SetVolume(volume != volumesCtl.end() ? volume->second : MAX_MUSIC_VOL);
  source->SetLoop(isLoop);
  source->SetClip(clip);
  if (isLoop)
    source->Play();
  else
    source->PlayOneShot(clip);
  return source;
}

engine::AudioSource* AudioManager::PlayOneShot(eAudioId id) {
  AudioManager* manager = Instance();
  return manager ? manager->Play(id, false, true) : nullptr;
}

engine::AudioSource* AudioManager::PlayLoop(eAudioId id) {
  AudioManager* manager = Instance();
  return manager ? manager->Play(id, true, true) : nullptr;
}

void AudioManager::Stop(const engine::Ref<engine::AudioSource>& source) {
  engine::AudioSource* playing = source.get();
  if (!playing) return;
  // Silences the source at once; the node follows after kStopDelay. If Stop is called twice in
  // that time, the later timer finds its Ref empty and does nothing.
  playing->Pause();
  engine::Node* holder = playing->node();
  engine::Ref<engine::Node> target(holder);
  engine::TimerExtensions::AttachTimer(*holder, kStopDelay, [target] {
    if (engine::Node* n = target.get()) engine::Node::Destroy(n);
  });
}

void AudioManager::PlayMusic() {
  // The effects setting is not checked here, and muted music still starts, so that unmuting only
  // has to raise the volume. musicAS holds just the newest source, so a running one must be
  // stopped before another call.
  musicAS = Play(eAudioId::bgm, true, false);
  if (engine::AudioSource* music = musicAS.get()) music->SetVolume(IsMusicMuted() ? 0.0f : MAX_MUSIC_VOL);
}

void AudioManager::SetMusicPause(bool isPause) {
  engine::AudioSource* music = musicAS.get();
  if (!music) return;
  if (isPause)
    music->Pause();
  else
    music->UnPause();
}

void AudioManager::SetMusicVolume(bool value) {
  if (engine::AudioSource* music = musicAS.get())
    music->SetVolume(value && !IsMusicMuted() ? MAX_MUSIC_VOL : 0.0f);
}

void AudioManager::OnAdsWatchChange(const std::any& payload) {
  // The pointer form of any_cast gives null for a payload that is not a bool, which is then
  // ignored instead of throwing.
  if (const bool* shown = std::any_cast<bool>(&payload)) SetMusicPause(*shown);
}

void AudioManager::Awake() {
  Message::AddListener(MsgType::ADS_WATCH_CHANGE, Message::Listener(this, &AudioManager::OnAdsWatchChange));
  PlayMusic();
}

// Must name the same object and method as Awake to match the listener added there.
void AudioManager::OnDestroy() {
  Message::RemoveListener(MsgType::ADS_WATCH_CHANGE, Message::Listener(this, &AudioManager::OnAdsWatchChange));
}
