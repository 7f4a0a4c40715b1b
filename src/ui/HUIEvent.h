#pragma once
// A pooled UI event: its id, its parameter record and whether a dispatch holds it.

#include "ui/enUIEventID.h"
#include "ui/stUIEventParams.h"

class HUIEvent {
public:
  enUIEventID m_eventID = enUIEventID::None;
  stUIEventParams m_eventParams;
  bool m_inUse = false;

  // Returns the event to the pool. The parameter record is left as it is.
  void Clear() {
    m_eventID = enUIEventID::None;
    m_inUse = false;
  }
};
