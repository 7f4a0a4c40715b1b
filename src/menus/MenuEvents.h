#pragma once
// A menu view's listener of one UI event: added once (taken off first, so a view entered
// again still listens once) or taken off. Nothing while the event bus is gone.

#include "ui/HUIEventManager.h"

inline void ListenUIEvent(enUIEventID eventID, const HUIEventManager::OnUIEventHandler& handler, bool on) {
  if (!HUIEventManager::HasInstance()) return;
  auto& bus = HUIEventManager::Instance();
  bus.RemoveUIEventListener(eventID, handler);
  if (on) bus.AddUIEventListener(eventID, handler);
}
