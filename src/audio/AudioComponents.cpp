/*
 * Makes three sound components known to the component registry under the names templates use. Two
 * of them come with a function that copies their JSON settings into the component through a
 * SettingsReader, closing with Finish after the last setting.
 */
#include "audio/AudioComponents.h"

#include "audio/AudioToggle.h"
#include "audio/ButtonAudio.h"
#include "audio/ButtonAudioIgnore.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/widgets/WidgetSettings.h"

namespace {

void ApplyButtonAudio(ButtonAudio& audio, const nlohmann::json& settings, const engine::TemplateReader& reader) {
  engine::SettingsReader r("ButtonAudio", settings, reader);
  // Without this setting the component keeps its default sound.
  if (auto name = r.String("audioId")) {
    eAudioId id{};
    if (!TryParseAudioId(*name, &id)) r.Fail("audioId", "unknown sound \"" + *name + "\"");
    audio.audioId = id;
  }
  r.Finish();
}

void ApplyAudioToggle(AudioToggle& toggle, const nlohmann::json& settings, const engine::TemplateReader& reader) {
  engine::SettingsReader r("AudioToggle", settings, reader);
  using Type = AudioToggle::Type;
  if (auto type = r.Enum<Type>("audioType", {{"SoundEffect", Type::SoundEffect}, {"Music", Type::Music}}))
    toggle.type = *type;
  // The callbacks hold a Ref and test it, so one that runs after the toggle is gone writes
  // nothing.
  engine::Ref<AudioToggle> ref(&toggle);
  r.BindComponent<engine::Button>("btn", "Button", [ref](engine::Button* button) {
    if (ref) ref->btn = button;
  });
  r.BindNode("openGo", [ref](engine::Node* n) {
    if (ref) ref->openGo = n;
  });
  r.BindNode("closeGo", [ref](engine::Node* n) {
    if (ref) ref->closeGo = n;
  });
  r.Finish();
}

}  // namespace

void RegisterAudioComponents() {
  engine::ComponentRegistry::Register<ButtonAudio>("ButtonAudio", ApplyButtonAudio);
  engine::ComponentRegistry::Register<ButtonAudioIgnore>("ButtonAudioIgnore");
  engine::ComponentRegistry::Register<AudioToggle>("AudioToggle", ApplyAudioToggle);
}
