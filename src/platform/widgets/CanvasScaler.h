#pragma once
// CanvasScaler: the scale factor of a root canvas. ConstantPixelSize uses scaleFactor as it
// is; ScaleWithScreenSize compares the screen with the reference resolution (1080 × 1920
// unless set): MatchWidthOrHeight blends the width and height ratios logarithmically by
// matchWidthOrHeight (0 = width, 1 = height), Expand takes the smaller ratio (the whole
// reference area stays visible), Shrink the larger (the reference area covers the screen).
//
// Template settings: "uiScaleMode" ("ConstantPixelSize" | "ScaleWithScreenSize"),
// "scaleFactor" (number > 0), "referenceResolution" ([w, h], both > 0),
// "screenMatchMode" ("MatchWidthOrHeight" | "Expand" | "Shrink"),
// "matchWidthOrHeight" (0..1), "referencePixelsPerUnit" (number > 0).

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
  ScaleMode uiScaleMode() const { return uiScaleMode_; }
  void SetUiScaleMode(ScaleMode mode) { uiScaleMode_ = mode; }
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor) { scaleFactor_ = factor; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void SetScreenMatchMode(ScreenMatchMode mode) { screenMatchMode_ = mode; }
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu; }

  // The scale factor for a screen of this size in pixels.
  float ComputeScaleFactor(Vector2 screen) const;

  std::string TypeName() const override { return "CanvasScaler"; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  ScaleMode uiScaleMode_ = ScaleMode::ScaleWithScreenSize;
  float scaleFactor_ = 1;
  Vector2 referenceResolution_{1080, 1920};
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight_ = 0;
  float referencePixelsPerUnit_ = 100;
};

}  // namespace engine
