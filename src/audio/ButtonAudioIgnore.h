#pragma once
// A marker: a button whose object carries it makes no ButtonAudio sound.

#include <string>

#include "platform/scene/Component.h"

class ButtonAudioIgnore : public engine::Component {
public:
  std::string TypeName() const override { return "ButtonAudioIgnore"; }
};
