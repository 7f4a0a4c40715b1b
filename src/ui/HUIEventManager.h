#pragma once
// The UI event bus: one handler chain per enUIEventID, and a pool of event objects reused
// from one dispatch to the next. Dispatch is synchronous and re-entrant: a handler may
// dispatch again, which takes another free event from the pool. Main thread only.

#include <array>
#include <cstddef>
#include <deque>

#include "platform/core/Delegate.h"
#include "ui/HUIEvent.h"
#include "ui/enUIEventID.h"
#include "ui/stUIEventParams.h"
#include "util/Singleton.h"

class HUIEventManager : public Singleton<HUIEventManager> {
public:
  using OnUIEventHandler = engine::Delegate<void(HUIEvent&)>;
  using HandlerChain = engine::MulticastDelegate<void(HUIEvent&)>;
  static constexpr std::size_t kSlotCount = static_cast<std::size_t>(enUIEventID::MAX_Tag);

  // Every operation taking an id raises std::out_of_range for an id outside None..Data_UnLockSection.

  // True once a handler was ever added for the id (the slot then keeps a do-nothing handler).
  bool HasUIEventListener(enUIEventID eventID) const;
  // Adds the handler at the end of the id's chain; a handler already there moves to the end,
  // so it is called once per dispatch however often it was added.
  void AddUIEventListener(enUIEventID eventID, const OnUIEventHandler& onUIEventHandler);
  void RemoveUIEventListener(enUIEventID eventID, const OnUIEventHandler& onUIEventHandler);

  // Dispatches a pooled event with this id; its parameter record is whatever the pooled
  // object last carried.
  void DispatchUIEvent(enUIEventID eventID);
  // Dispatches a pooled event with this id and a copy of par.
  void DispatchUIEvent(enUIEventID eventID, const stUIEventParams& par);
  // Calls the chain of the event's id with it. A handler that throws ends the chain; the
  // failure is logged and not passed on. The event is released afterwards in every case.
  void DispatchUIEvent(HUIEvent& uiEvent);

  // The first free pooled event; a new one is added to the pool when all are in use.
  // References stay valid while the pool grows.
  HUIEvent& GetUIEvent();

  const std::array<HandlerChain, kSlotCount>& UIEventHandlerMap() const { return m_uiEventHandlerMap; }
  const std::deque<HUIEvent>& UIEvents() const { return m_uiEvents; }

private:
  static std::size_t SlotOf(enUIEventID eventID);

  std::array<HandlerChain, kSlotCount> m_uiEventHandlerMap;
  std::deque<HUIEvent> m_uiEvents;
};
