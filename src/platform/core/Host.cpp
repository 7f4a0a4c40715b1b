/*
 * Resets the core facilities in a fixed order and then runs the registered hooks, newest first.
 * The application owner sits in a static slot that each reset refills, so a handle must be fetched
 * again afterwards.
 */
#include "platform/core/Host.h"

#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Guard.h"
#include "platform/core/MainThread.h"
#include "platform/core/Owner.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"
#include "platform/core/Timer.h"

namespace engine {
namespace {

std::vector<std::function<void()>>& hooks() {
  static std::vector<std::function<void()>> h;
  return h;
}

std::unique_ptr<Owner>& appOwner() {
  static auto owner = std::make_unique<Owner>();
  return owner;
}

}  // namespace

OwnerHandle AppOwner() { return appOwner()->Handle(); }

void OnHostReset(std::function<void()> hook) { hooks().push_back(std::move(hook)); }

void ResetHost() {
  appOwner() = std::make_unique<Owner>();  // ends every task bound to the old one
  Sequences::StopAllSequences();
  Timer::CancelAllRegisteredTimers();
  MainThread::Clear();
  MainThread::BindToCurrentThread();
  FrameLoop::Reset();
  Time::Reset();
  Clock::UseSystem();
  // Iterates over a copy, so a hook may register another, which first runs at the next reset.
  // Guarded lets the rest continue when one throws.
  auto list = hooks();
  for (auto it = list.rbegin(); it != list.rend(); ++it) Guarded("host reset", *it);
}

}  // namespace engine
