#pragma once
// ThirdEvent: events that outside SDKs report back to the game (logins, purchases, remote
// configuration, messages). SendEvent may be called from any thread; the queue is drained
// on the main thread once a frame (frame phase Update), where the listeners of each event
// type run in the order the events were sent. The instance must first be created on the
// main thread (ThirdSDK::Init does so) before other threads send to it.

#include <any>
#include <deque>
#include <map>
#include <mutex>

#include "analytics/FrameHook.h"
#include "analytics/ThirdTypes.h"
#include "platform/core/Delegate.h"
#include "util/Singleton.h"

struct EventParam {
  THIRD_EVENT_TYPE eventType = THIRD_EVENT_TYPE::TET_FIREBASE_INIT_COMPLETE;
  std::any param;
};

class ThirdEvent : public Singleton<ThirdEvent> {
public:
  using Listener = engine::Delegate<void(const std::any&)>;

  ThirdEvent();
  ~ThirdEvent();

  // Any thread.
  void SendEvent(THIRD_EVENT_TYPE eventType, std::any param);

  // Main thread: takes every queued event and calls the listeners of its type. Events sent
  // by a listener wait for the next Update. A listener that throws is logged and the other
  // events still reach theirs.
  void Update();

  void AddListener(THIRD_EVENT_TYPE eventType, Listener listener);
  void RemoveListener(THIRD_EVENT_TYPE eventType, const Listener& listener);

  std::size_t Pending() const;

private:
  mutable std::mutex mutex_;
  std::deque<EventParam> queue_;
  std::map<THIRD_EVENT_TYPE, engine::MulticastDelegate<void(const std::any&)>> listeners_;
  FrameHook hook_;  // last: removed first
};
