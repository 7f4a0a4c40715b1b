#pragma once
// The drawing order of every canvas, and the raycasts that follow it. A drawing backend
// draws CollectDrawList() in order, first item first: each item is one rectangle (an image, a text block, or one particle) with its screen corners, final colour,
// sprite, fill and the clip rectangle of the masks above it. Hit testing goes through the
// same order backwards: the first raycast target whose own rectangle holds the point (the
// point mapped through the inverse of the target's world transform, so rotated and scaled
// rectangles are exact), whose canvas has a GraphicRaycaster, that no canvas group keeps
// from raycasts and that every RectMask2D above contains, is the one a tap reaches.
//
// The order is worked out once a frame, and again when a graphic, canvas, canvas group,
// mask, raycaster or camera comes or goes or a canvas is re-sorted.

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/input/RaycastResult.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;

enum class DrawKind { Image, Text, Particle };

struct DrawItem {
  DrawKind kind = DrawKind::Image;
  Ref<Graphic> graphic;  // the Image, Text or ParticleEmitter (texts keep their lines there)
  Ref<Canvas> canvas;    // the canvas it sorts with
  Ref<Camera> camera;    // the camera that draws it; null for overlay canvases
  int sortingLayer = 0;
  int sortingOrder = 0;
  Affine2D toWorld{};    // local space of the graphic (or emitter) to screen pixels
  Rect localRect{};      // the drawn rectangle in that local space
  Vector2 corners[4]{};  // screen: bottom-left, top-left, top-right, bottom-right
  Color color{};         // colour × tint × canvas-group alpha
  std::shared_ptr<Sprite> sprite;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  std::vector<Vector2> fillPolygon;  // screen; filled images only
  bool masked = false;
  Rect maskRect{};  // screen clip rectangle when masked
};

class CanvasRenderer {
public:
  static std::vector<DrawItem> CollectDrawList();
  // The live graphics in drawing order (one entry per graphic).
  static std::vector<Graphic*> DrawOrder();

  // The target a tap at this screen point reaches; false when none.
  static bool Raycast(Vector2 screen, RaycastResult& result);
  // Every target under the point, nearest first.
  static void RaycastAll(Vector2 screen, std::vector<RaycastResult>& results);

  static void Invalidate();
  static void Reset();
};

}  // namespace engine
