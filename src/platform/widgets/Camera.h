#pragma once
// Camera: draws the canvases in camera render mode that name it, when the canvas node's
// object layer is in its culling mask. Cameras draw in order of depth (lower first); every
// overlay canvas draws after all cameras. World space is screen space here, so the point
// conversions are the identity. A camera is found by its node's tag (FindWithTag, main()
// for "MainCamera").
//
// Template settings: "cullingMask" (int mask, or a list of layer names), "clearFlags"
// ("Skybox" | "SolidColor" | "Depth" | "Nothing"), "backgroundColor" (colour),
// "depth" (number).

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/widgets/Layers.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
  Camera();
  ~Camera() override;

  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask);
  bool Culls(int layer) const { return !LayerMask::Contains(cullingMask_, layer); }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }
  float depth() const { return depth_; }
  void SetDepth(float depth);

  Vector2 WorldToScreenPoint(Vector2 world) const { return world; }
  Vector2 ScreenToWorldPoint(Vector2 screen) const { return screen; }

  // The first enabled camera whose node has the tag, in the order cameras were enabled.
  static Camera* FindWithTag(std::string_view tag);
  static Camera* main() { return FindWithTag("MainCamera"); }
  // Enabled cameras by depth.
  static std::vector<Camera*> allCameras();

  std::string TypeName() const override { return "Camera"; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  int cullingMask_ = LayerMask::kEverything;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{0.19f, 0.3f, 0.47f, 0};
  float depth_ = 0;
};

}  // namespace engine
