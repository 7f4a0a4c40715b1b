#pragma once
// A settings switch for effects or music: shows `openGo` while the sound is on and
// `closeGo` while it is muted; a click on `btn` flips the setting.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"

class AudioToggle : public engine::Component {
public:
  enum class Type : int { SoundEffect = 0, Music = 1 };

  engine::Ref<engine::Button> btn;
  engine::Ref<engine::Node> openGo;
  engine::Ref<engine::Node> closeGo;
  Type type = Type::SoundEffect;

  // The setting this switch shows: music or effects; true for any other type.
  bool IsMuted() const;
  // Writes the matching setting; other types write nothing.
  void SetIsMuted(bool muted);

  // Shows the picture of the current setting.
  void Init();
  // A click: flips the setting and shows it.
  void OnEvent();

  std::string TypeName() const override { return "AudioToggle"; }

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};
