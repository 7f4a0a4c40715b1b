/*
 * Routes UI events through an array of handler chains indexed by event id. The two dispatch calls
 * that take an id fetch a free pooled event, fill it and hand it to the overload that takes an
 * event, which marks it in use, invokes the chain and releases it. The in-use mark is what lets a
 * handler dispatch again without overwriting the event its caller still holds.
 */
#include "ui/HUIEventManager.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"

namespace {

// The handler every used slot starts with, shared by all slots.
const HUIEventManager::OnUIEventHandler& DoNothing() {
  static const HUIEventManager::OnUIEventHandler handler([](HUIEvent&) {});
  return handler;
}

void LogFailure(enUIEventID eventID, const char* text) {
  engine::Log::Error("dispatchUIEvent failure:" + ToString(eventID) + "    " + text);
}

}  // namespace

// Accepts 0 to kSlotCount - 1 and throws for the rest, so an id never indexes past the array.
std::size_t HUIEventManager::SlotOf(enUIEventID eventID) {
  int value = static_cast<int>(eventID);
  if (value < 0 || static_cast<std::size_t>(value) >= kSlotCount) {
    throw std::out_of_range("UI event id " + std::to_string(value) + " is outside 0.." +
                            std::to_string(kSlotCount - 1));
  }
  return static_cast<std::size_t>(value);
}

bool HUIEventManager::HasUIEventListener(enUIEventID eventID) const {
  return !m_uiEventHandlerMap[SlotOf(eventID)].Empty();
}

void HUIEventManager::AddUIEventListener(enUIEventID eventID, const OnUIEventHandler& onUIEventHandler) {
  HandlerChain& chain = m_uiEventHandlerMap[SlotOf(eventID)];
  // The shared do-nothing handler goes in first and stays after the real handlers are removed,
  // which is why HasUIEventListener keeps returning true.
  if (chain.Empty()) chain.Add(DoNothing());
  // Removing before adding prevents a double call: with A and B present, adding A again gives B,
  // A.
  chain.Remove(onUIEventHandler);
  chain.Add(onUIEventHandler);
}

void HUIEventManager::RemoveUIEventListener(enUIEventID eventID, const OnUIEventHandler& onUIEventHandler) {
  HandlerChain& chain = m_uiEventHandlerMap[SlotOf(eventID)];
  if (!chain.Empty()) chain.Remove(onUIEventHandler);
}

void HUIEventManager::DispatchUIEvent(enUIEventID eventID) {
  (void)SlotOf(eventID);  // a bad id is refused before a pooled event is touched
  HUIEvent& uiEvent = GetUIEvent();
  uiEvent.m_eventID = eventID;
  DispatchUIEvent(uiEvent);
}

void HUIEventManager::DispatchUIEvent(enUIEventID eventID, const stUIEventParams& par) {
  (void)SlotOf(eventID);
  HUIEvent& uiEvent = GetUIEvent();
  uiEvent.m_eventID = eventID;
  uiEvent.m_eventParams = par;
  DispatchUIEvent(uiEvent);
}

void HUIEventManager::DispatchUIEvent(HUIEvent& uiEvent) {
  // Copied up front because handlers receive the event by mutable reference, while the failure log
  // still needs the id that was dispatched.
  const enUIEventID eventID = uiEvent.m_eventID;
  const std::size_t slot = SlotOf(eventID);
  // Set after the id check, which throws outside the try block, and before any handler runs, so a
  // nested dispatch picks another event.
  uiEvent.m_inUse = true;
  try {
    // Invoke calls a snapshot of the chain, so handlers may add or remove handlers freely.
    m_uiEventHandlerMap[slot].Invoke(uiEvent);
  } catch (const std::exception& e) {
    LogFailure(eventID, e.what());
  } catch (...) {
    LogFailure(eventID, "unknown exception");
  }
  uiEvent.Clear();
}

// The event returned is not reserved yet: until it is dispatched, a second call can return the
// same one. A deque is used because growing it at the end leaves references to existing elements
// valid.
HUIEvent& HUIEventManager::GetUIEvent() {
  for (HUIEvent& uiEvent : m_uiEvents) {
    if (!uiEvent.m_inUse) return uiEvent;
  }
  return m_uiEvents.emplace_back();
}
