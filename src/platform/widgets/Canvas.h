#pragma once
// Canvas: the root of a tree of widgets. A root canvas (no enabled canvas above it) maps its
// rectangle onto the whole screen (Device screen size), scaled by its CanvasScaler when it
// has one and by scaleFactor otherwise. A root canvas draws in overlay mode (above every
// camera) or in camera mode (with its camera, when the camera's culling mask takes the
// canvas node's layer; a camera canvas without a live camera draws as an overlay).
//
// Drawing order: overlay canvases above camera canvases (cameras by depth); then sorting
// layer (SortingLayer order), sorting order, then hierarchy (depth first, sibling order).
// A nested canvas with overrideSorting sorts on its own by its own layer and order; without
// it, it draws within its parent as ordinary children do. Taps reach targets in the
// reverse of that order.
//
// Template settings: "renderMode" ("ScreenSpaceOverlay" | "ScreenSpaceCamera"),
// "worldCamera" (path of a node with a Camera), "planeDistance" (number),
// "sortingLayerName" (a name in the sorting layer list), "sortingOrder" (int),
// "overrideSorting" (bool), "scaleFactor" (number > 0).

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
public:
  Canvas();
  ~Canvas() override;

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  Camera* worldCamera() const { return worldCamera_.get(); }
  void SetWorldCamera(Camera* camera);
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance) { planeDistance_ = distance; }

  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name);
  // Position of the sorting layer in drawing order (an unknown name counts as "Default").
  int sortingLayerValue() const;
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value);

  // The scale from canvas units to screen pixels of a root canvas (set by a CanvasScaler
  // when there is one); a nested canvas reports its root's.
  float scaleFactor() const;
  void SetScaleFactor(float factor);

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // Root canvases and nested ones with overrideSorting.
  bool sortsOnItsOwn() const { return isRootCanvas() || overrideSorting_; }
  // The canvas size in canvas units (screen size / scale factor for a root canvas).
  Vector2 size() const;

  // Maps every root canvas onto the screen and rebuilds dirty layouts now.
  static void ForceUpdateCanvases();
  // The layout-phase work: root canvases follow the screen size and their scalers.
  static void UpdateRootCanvases();
  // Enabled canvases in the order they were enabled.
  static const std::vector<Canvas*>& enabledCanvases();
  // Maps a root canvas onto the screen now (nested canvases drop a mapping they had).
  void UpdateScreenMapping();

  std::string TypeName() const override { return "Canvas"; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100;
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1;
  // What the root mapping was last set to.
  bool mapped_ = false;
  Vector2 mappedSize_{};
  Affine2D mappedMatrix_{};
};

}  // namespace engine
