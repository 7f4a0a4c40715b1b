#pragma once
// EventSystem: turns pointer events into handler calls. Only one may be active: the first
// enabled one is current() and handles input; another that is enabled meanwhile logs a
// warning and waits (FindAll lists them all so extras can be switched off).
//
// A press raycasts (CanvasRenderer::Raycast, reverse drawing order) and sends
// OnPointerDown to the nearest handler up from the hit node; that node (or, without one, the
// nearest click handler) holds the finger until it is released: it gets the OnPointerUp
// wherever the finger is then, and OnPointerClick if the finger is released over it and
// never moved pixelDragThreshold screen pixels (10) from where it went down. The nearest
// drag handler up from the hit node is told at the press (OnInitializePotentialDrag) and
// takes the drag once the finger has moved that far: OnBeginDrag, OnDrag per move,
// OnEndDrag at the release; when it is not the pressed node the press is cancelled then
// (the pressed node gets its OnPointerUp and no click). So a scroll view takes over a drag
// that began on one of its buttons. Enter and exit follow the node under the finger while
// it is down. Every finger is a pointer of its own.
//
// Template settings: "pixelDragThreshold" (int >= 0).

#include <map>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/widgets/input/Input.h"
#include "platform/widgets/input/PointerEventData.h"
#include "platform/widgets/input/RaycastResult.h"

namespace engine {

class Node;

class EventSystem : public Component {
public:
  EventSystem();
  ~EventSystem() override;

  static EventSystem* current();
  // Every event system that exists (enabled or not), oldest first.
  static std::vector<EventSystem*> FindAll();

  int pixelDragThreshold() const { return pixelDragThreshold_; }
  void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels < 0 ? 0 : pixels; }

  // One pointer event (the input phase calls this for the current event system).
  void ProcessPointer(int pointerId, PointerPhase phase, Vector2 position);
  void RaycastAll(Vector2 screen, std::vector<RaycastResult>& results) const;

  std::string TypeName() const override { return "EventSystem"; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  using DataPtr = std::shared_ptr<PointerEventData>;
  void Press(const DataPtr& data);
  void Move(const DataPtr& data, Vector2 position);
  void Release(const DataPtr& data, bool cancelled);
  void ProcessDrag(const DataPtr& data);
  void EnterExit(const DataPtr& data, Node* target);
  // The pointer is still ours after a handler ran.
  bool Holds(const DataPtr& data) const;
  void ReleaseAll();

  int pixelDragThreshold_ = 10;
  std::map<int, DataPtr> pointers_;
};

}  // namespace engine
