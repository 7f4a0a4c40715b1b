#pragma once
// The state of one pointer (a finger, or the mouse as finger 0) as the event system passes
// it to handlers. Every node it names is a Ref, so a handler may destroy anything.

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/input/RaycastResult.h"

namespace engine {

class Node;

enum class InputButton { Left, Right, Middle };

class PointerEventData {
public:
  int pointerId = 0;
  Vector2 position{};       // screen pixels, now
  Vector2 delta{};          // movement since the previous event of this pointer
  Vector2 pressPosition{};  // where it went down
  InputButton button = InputButton::Left;
  bool dragging = false;
  // Still a click if released now: over the pressed target and never moved as far as the
  // drag threshold from where it went down.
  bool eligibleForClick = false;
  // An initialize-potential-drag handler may switch this off to drag from the first move.
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;  // real time of the last press

  Ref<Node> pointerEnter;     // the node the pointer is over
  Ref<Node> pointerPress;     // the node that took the press (and gets the release)
  Ref<Node> rawPointerPress;  // the node that was hit by the press
  Ref<Node> pointerDrag;      // the node that takes drags of this press
  Ref<Node> lastPress;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<Node>> hovered;  // nodes that got an enter and no exit yet

  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }
  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }

private:
  bool used_ = false;
};

}  // namespace engine
