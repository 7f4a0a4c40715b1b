/*
 * Makes the audio components available to templates by name and turns a source's JSON settings
 * into setter calls. A setting of the wrong type throws TemplateError, while a clip that can't be
 * loaded only logs a warning. Settings are applied one after another, so a throw leaves the
 * earlier ones in place.
 */
#include "platform/sound/SoundComponents.h"
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/sound/Audio.h"
#include "platform/sound/AudioListener.h"
#include "platform/sound/AudioSource.h"

namespace engine {
namespace {

// An absent key gives the fallback, but a present one must be a real boolean: null or 1 throws.
bool ReadBool(const nlohmann::json& settings, const char* key, bool fallback) {
  auto it = settings.find(key);
  if (it == settings.end()) return fallback;
  if (!it->is_boolean()) throw TemplateError(std::string(key) + ": expected true or false, got " + it->dump());
  return it->get<bool>();
}

void ApplyAudioSource(AudioSource& source, const nlohmann::json& settings, const TemplateReader&) {
  if (settings.is_null()) return;
  if (!settings.is_object()) throw TemplateError("AudioSource: expected an object of settings, got " + settings.dump());
  if (auto it = settings.find("clip"); it != settings.end() && !it->is_null()) {
    if (!it->is_string()) throw TemplateError("clip: expected a path, got " + it->dump());
    const auto path = it->get<std::string>();
    auto clip = Audio::LoadClip(path);
    if (!clip) Log::Warning("AudioSource: no audio clip at \"" + path + "\"");
    source.SetClip(std::move(clip));
  }
  if (auto it = settings.find("volume"); it != settings.end()) {
    if (!it->is_number()) throw TemplateError("volume: expected a number, got " + it->dump());
    source.SetVolume(it->get<float>());
  }
  // The source's current value is the fallback, so a template without the key leaves the flag as
  // it was.
  source.SetLoop(ReadBool(settings, "loop", source.loop()));
  source.SetPlayOnAwake(ReadBool(settings, "playOnAwake", source.playOnAwake()));
  source.SetMute(ReadBool(settings, "mute", source.mute()));
}

}  // namespace

void RegisterSoundComponents() {
  ComponentRegistry::Register<AudioSource>("AudioSource", ApplyAudioSource);
  ComponentRegistry::Register<AudioListener>("AudioListener");
}

}  // namespace engine
