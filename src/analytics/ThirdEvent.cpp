/*
 * Carries events from any thread to listeners that run inside Update. The mutex guards only the
 * queue; the listener map has no lock, so adding, removing and dispatching must stay on one
 * thread.
 */
#include "analytics/ThirdEvent.h"

#include <string>
#include <utility>

#include "platform/core/Guard.h"

ThirdEvent::ThirdEvent() : hook_(engine::FramePhase::Update, "ThirdEvent", [this] { Update(); }) {}

ThirdEvent::~ThirdEvent() = default;

void ThirdEvent::SendEvent(THIRD_EVENT_TYPE eventType, std::any param) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(EventParam{eventType, std::move(param)});
}

void ThirdEvent::Update() {
  std::deque<EventParam> events;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The swap empties the queue in one step and the lock ends before any listener runs. A
    // listener can therefore call SendEvent without blocking on a mutex its own thread holds.
    events.swap(queue_);
  }
  for (const EventParam& e : events) {
    auto it = listeners_.find(e.eventType);
    if (it == listeners_.end() || it->second.Empty()) continue;
    auto chain = it->second;  // a listener may change the listeners
    engine::Guarded("ThirdEvent " + std::to_string(static_cast<int>(e.eventType)), [&] { chain.Invoke(e.param); });
  }
}

void ThirdEvent::AddListener(THIRD_EVENT_TYPE eventType, Listener listener) {
  listeners_[eventType].Add(std::move(listener));
}

void ThirdEvent::RemoveListener(THIRD_EVENT_TYPE eventType, const Listener& listener) {
  auto it = listeners_.find(eventType);
  if (it == listeners_.end()) return;
  it->second.Remove(listener);
  if (it->second.Empty()) listeners_.erase(it);
}

std::size_t ThirdEvent::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}
