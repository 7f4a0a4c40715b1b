#pragma once
// Plays a sound when the button of its object is clicked: `audioId` (the default click
// unless the view template names another), silent when the object also carries a
// ButtonAudioIgnore.

#include <string>

#include "audio/eAudioId.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"

class ButtonAudio : public engine::Component {
public:
  // The button event the sound follows; buttons report clicks only.
  enum class EventTriggerType { PointerClick = 4 };

  EventTriggerType eventTriggerType = EventTriggerType::PointerClick;
  eAudioId audioId = eAudioId::audio_btn;
  engine::Ref<engine::Button> button;

  // Plays `audioId` through the audio manager unless the object carries a ButtonAudioIgnore.
  void PlayOneShot();

  std::string TypeName() const override { return "ButtonAudio"; }

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
