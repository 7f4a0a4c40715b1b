#pragma once
// The pointer events a component can handle: derive from the interface and implement its
// method. The event system calls enabled components of active nodes only; press, click and
// drag events go to the nearest node up from the hit target that handles them.

namespace engine {

class PointerEventData;

class IEventSystemHandler {
public:
  virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Called at the press on the node that would take a drag, before any drag starts.
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
