/*
 * Compares the device's aspect ratio with the reference one and sets the canvas scaler to match
 * width or height.
 */
#include "ui/UIAdaptive.h"

#include "platform/device/Device.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/widgets/CanvasScaler.h"

void UIAdaptive::Adapt() {
  device_width = static_cast<float>(engine::Device::ScreenWidth());
  device_height = static_cast<float>(engine::Device::ScreenHeight());
  auto* scaler = GetComponent<engine::CanvasScaler>();
  const float standardRatio = standard_width / standard_height;
  // The zero checks come first to avoid dividing by zero; an unknown size counts as not narrow.
  const bool narrow = device_width > 0 && device_height > 0 && device_width / device_height < standardRatio;
  if (narrow) {
    // For 1125 x 2436 this is 0.5625 / 0.4618, about 1.22.
    adjustor = standardRatio / (device_width / device_height);
    if (scaler) scaler->SetMatchWidthOrHeight(0);
  } else {
    adjustor = 1;
    if (scaler) scaler->SetMatchWidthOrHeight(1);
  }
}

void RegisterUIAdaptive() { engine::ComponentRegistry::Register<UIAdaptive>("UIAdaptive"); }
