#pragma once
// FirstScene: the only object of the first scene ("GameLauncher"). It sets the frame-rate
// target to 30, starts the scene manager and loads the "Loading" scene, where the launch
// goes on.

#include <string>

#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

class FirstScene : public engine::Component {
public:
  static constexpr int FRAME_RATE = 30;

  std::string TypeName() const override { return "FirstScene"; }

protected:
  void Awake() override;
  void Start() override;

private:
  engine::Sequence LoadLauncher();
};

void RegisterFirstScene();
