#pragma once
// What a raycast found under a screen point: the graphic, its node and the canvas it sorts
// with, and where it stands in drawing order (higher depth draws later, nearer the eye).

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

namespace engine {

class Canvas;
class Graphic;
class Node;

struct RaycastResult {
  Ref<Node> node;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
  Vector2 screenPosition{};
  int sortingLayer = 0;
  int sortingOrder = 0;
  int depth = -1;  // position in drawing order

  bool isValid() const { return static_cast<bool>(node); }
  void Clear() { *this = RaycastResult{}; }
};

}  // namespace engine
