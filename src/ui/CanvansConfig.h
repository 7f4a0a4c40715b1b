#pragma once
// How a view's canvas is set up: its camera type and the canvas scaler's match settings.

#include "platform/widgets/CanvasScaler.h"
#include "ui/CameraType.h"

class CanvansConfig {
public:
  CameraType cameraType = CameraType::Normal;
  engine::ScreenMatchMode screenMatchMode = engine::ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;

  CanvansConfig() = default;
  CanvansConfig(CameraType cameraType, engine::ScreenMatchMode screenMatchMode, float matchWidthOrHeight)
      : cameraType(cameraType), screenMatchMode(screenMatchMode), matchWidthOrHeight(matchWidthOrHeight) {}

  static const CanvansConfig DIALOG_CANVANS_CONFIG;
  static const CanvansConfig NORMAL_CANVANS_CONFIG;
  static const CanvansConfig OVERLAY_CANVANS_CONFIG;
};

// Inline, so that they exist before the view descriptors of any file that includes this.
inline const CanvansConfig CanvansConfig::DIALOG_CANVANS_CONFIG{CameraType::Dialog, engine::ScreenMatchMode::Expand, 1};
inline const CanvansConfig CanvansConfig::NORMAL_CANVANS_CONFIG{CameraType::Normal, engine::ScreenMatchMode::Expand, 1};
inline const CanvansConfig CanvansConfig::OVERLAY_CANVANS_CONFIG{CameraType::Overlay, engine::ScreenMatchMode::Expand,
                                                                 1};
