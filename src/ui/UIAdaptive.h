#pragma once
// On a canvas with a CanvasScaler: at start, screens narrower than the 1080 x 1920 reference
// match its width (and note how much narrower in adjustor); others match its height.

#include "platform/scene/Component.h"

class UIAdaptive : public engine::Component {
public:
  float standard_width = 1080;
  float standard_height = 1920;
  float device_width = 0;
  float device_height = 0;
  // Reference width-to-height ratio over the device one on a narrow screen; 1 otherwise.
  float adjustor = 1;

  void Adapt();

  std::string TypeName() const override { return "UIAdaptive"; }

protected:
  void Start() override { Adapt(); }
};

void RegisterUIAdaptive();
