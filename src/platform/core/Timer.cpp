/*
 * Measures durations against the frame clock and calls back as they pass and when they end.
 * Register puts a timer in `added`; UpdateAll moves it to `timers`, ticks it once per call and
 * erases it when done. Each Tick adds the clock's advance since the previous one, so accuracy is
 * that of a frame. Callbacks may register, cancel or pause timers, which is why they run from
 * copies and the list is trimmed only after the pass.
 */
#include "platform/core/Timer.h"

#include <algorithm>
#include <vector>

#include "platform/core/Guard.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

struct TimerState {
  std::vector<Timer::Ptr> timers;
  std::vector<Timer::Ptr> added;  // registered since the last update; they start next frame
};

TimerState& state() {
  static TimerState s;
  return s;
}

}  // namespace

// Time counts from construction, so the first Tick includes what has passed since. WorldTime reads
// usesRealTime_, which therefore has to be declared before lastWorldTime_ to be initialised first.
Timer::Timer(double duration, std::function<void()> onComplete, std::function<void(double)> onUpdate, bool isLooped,
             bool useRealTime, OwnerHandle owner)
    : duration_(duration),
      onComplete_(std::move(onComplete)),
      onUpdate_(std::move(onUpdate)),
      isLooped_(isLooped),
      usesRealTime_(useRealTime),
      owner_(std::move(owner)),
      lastWorldTime_(WorldTime()) {}

double Timer::WorldTime() const { return usesRealTime_ ? Time::realtimeSinceStartup() : Time::time(); }

Timer::Ptr Timer::Register(double duration, std::function<void()> onComplete, std::function<void(double)> onUpdate,
                           bool isLooped, bool useRealTime, OwnerHandle owner) {
  auto timer = std::make_shared<Timer>(duration, std::move(onComplete), std::move(onUpdate), isLooped, useRealTime,
                                       std::move(owner));
  state().added.push_back(timer);
  return timer;
}

void Timer::Cancel(const Ptr& timer) {
  if (timer) timer->Cancel();
}
void Timer::Pause(const Ptr& timer) {
  if (timer) timer->Pause();
}
void Timer::Resume(const Ptr& timer) {
  if (timer) timer->Resume();
}

void Timer::CancelAllRegisteredTimers() {
  TimerState& s = state();
  // Cancelled as well as removed, because callers may still hold pointers to these timers.
  for (auto& t : s.timers) t->Cancel();
  for (auto& t : s.added) t->Cancel();
  s.timers.clear();
  s.added.clear();
}

void Timer::PauseAllRegisteredTimers() {
  for (auto& t : state().timers) t->Pause();
  for (auto& t : state().added) t->Pause();
}

void Timer::ResumeAllRegisteredTimers() {
  for (auto& t : state().timers) t->Resume();
  for (auto& t : state().added) t->Resume();
}

// Drops the callbacks at once to release what they captured; the list entry stays until UpdateAll
// erases it.
void Timer::Cancel() {
  if (isDone()) return;
  isCancelled_ = true;
  onComplete_ = nullptr;
  onUpdate_ = nullptr;
}

void Timer::Pause() {
  if (isDone()) return;
  isPaused_ = true;
}

void Timer::Resume() {
  if (isDone()) return;
  isPaused_ = false;
}

double Timer::GetTimeElapsed() const {
  if (isCompleted_) return duration_;
  return std::min(elapsed_, duration_);
}

// A duration of 0 or less counts as complete, which also avoids dividing by zero.
double Timer::GetRatioComplete() const { return duration_ > 0 ? GetTimeElapsed() / duration_ : 1.0; }

void Timer::Tick() {
  if (isDone()) return;
  double now = WorldTime();
  double delta = now - lastWorldTime_;
  // Moved on even while paused, so the paused span is not added in one jump after Resume.
  lastWorldTime_ = now;
  if (isPaused_) return;
  elapsed_ += delta;
  if (onUpdate_) {
    // A late frame can overshoot; the callback sees at most the duration, such as 1.0 when 1.25
    // has elapsed.
    double shown = std::min(elapsed_, duration_);
    // The callback may cancel this timer, which clears onUpdate_; the copy keeps the running
    // function alive.
    auto update = onUpdate_;
    Guarded("timer update", [&] { update(shown); });
  }
  // The tolerance keeps sums of frame deltas (0.1 + 0.1 + 0.1) from missing a whole frame.
  if (isDone() || elapsed_ < duration_ - 1e-9) return;
  auto complete = onComplete_;
  if (isLooped_) {
    // Any overshoot is dropped: a 1 s loop that reaches 1.25 starts again from 0, and one Tick
    // completes at most once however long the frame.
    elapsed_ = 0;
  } else {
    // Marked complete before the callback runs, so GetTimeElapsed already returns the full
    // duration inside it.
    isCompleted_ = true;
    onComplete_ = nullptr;
    onUpdate_ = nullptr;
  }
  if (complete) Guarded("timer completion", complete);
}

void Timer::UpdateAll() {
  TimerState& s = state();
  if (!s.added.empty()) {
    s.timers.insert(s.timers.end(), s.added.begin(), s.added.end());
    s.added.clear();
  }
  // Iterate by index over the list as it stood: timers registered by callbacks wait in
  // `added`, and nothing else changes the list during the pass.
  std::size_t count = s.timers.size();
  // The second bound ends the pass if a callback calls CancelAllRegisteredTimers, which empties
  // the list; the copied pointer keeps the current timer alive through its own Tick.
  for (std::size_t i = 0; i < count && i < s.timers.size(); ++i) {
    Ptr t = s.timers[i];
    t->Tick();
  }
  std::erase_if(s.timers, [](const Ptr& t) { return t->isDone(); });
}

// Includes `added`, so a timer counts from registration, before its first Tick.
std::size_t Timer::ActiveCount() {
  TimerState& s = state();
  std::size_t n = 0;
  for (auto& t : s.timers) n += !t->isDone();
  for (auto& t : s.added) n += !t->isDone();
  return n;
}

Timer::Ptr TimerExtensions::AttachTimer(const Owner& owner, double duration, std::function<void()> onComplete,
                                        std::function<void(double)> onUpdate, bool isLooped, bool useRealTime) {
  // The handle refers to the owner's state weakly, so a timer does not keep its owner alive.
  return Timer::Register(duration, std::move(onComplete), std::move(onUpdate), isLooped, useRealTime, owner.Handle());
}

}  // namespace engine
