/*
 * Runs frames through a fixed sequence of phases and keeps the handlers, flags and exit code in
 * one static state. A frame first moves a manual clock, then begins the frame's time, then goes
 * through the phases, each doing its built-in work before its added handlers. StepFrame does this
 * once with a given delta, while Run repeats it with measured deltas until a quit is requested and
 * then calls the quit handlers. The state has no lock, so it belongs to the thread that runs the
 * loop.
 */
#include "platform/core/FrameLoop.h"

#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Guard.h"
#include "platform/core/MainThread.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"
#include "platform/core/Timer.h"

namespace engine {
namespace {

// An empty fn marks a removed handler that is still waiting to be erased.
struct Handler {
  int id;
  std::string name;
  std::function<void()> fn;
};

struct LoopState {
  std::array<std::vector<Handler>, static_cast<std::size_t>(FramePhase::Count)> phases;
  std::vector<std::pair<int, std::function<void()>>> quitHandlers;
  std::vector<std::pair<int, std::function<void(bool)>>> pauseHandlers;
  // Shared by phase, quit and pause handlers, so an id names one handler across the three kinds
  // and RemoveHandler can simply search them all.
  int nextId = 1;
  int targetFrameRate = 60;
  bool quitRequested = false;
  bool quitting = false;
  bool paused = false;
  int exitCode = 0;
};

LoopState& state() {
  static LoopState s;
  return s;
}

void runBuiltIn(FramePhase phase) {
  switch (phase) {
    case FramePhase::MainThread: MainThread::Drain(); break;
    case FramePhase::Timers: Timer::UpdateAll(); break;
    case FramePhase::Sequences: Sequences::UpdateAll(); break;
    case FramePhase::EndOfFrame: Sequences::UpdateEndOfFrame(); break;
    default: break;
  }
}

void runPhases(LoopState& s) {
  for (std::size_t p = 0; p < s.phases.size(); ++p) {
    auto phase = static_cast<FramePhase>(p);
    runBuiltIn(phase);
    auto& list = s.phases[p];
    std::size_t count = list.size();  // handlers added now start next frame
    for (std::size_t i = 0; i < count; ++i) {
      // Calls a copy of the function, because a handler may remove itself, which clears the stored
      // one, or add another to this phase, which can move the vector's storage.
      auto fn = list[i].fn;
      if (fn) Guarded(list[i].name, fn);
    }
    std::erase_if(list, [](const Handler& h) { return !h.fn; });
  }
}

}  // namespace

const char* FramePhaseName(FramePhase phase) {
  // Indexed by the enum value, so the names must follow the order of FramePhase; Count and
  // anything beyond it give "?".
  static const char* kNames[] = {"Poll",      "Input",     "MainThread",  "Update", "Timers",     "Sequences", "Tweens",
                                 "Animators", "LateUpdate", "SceneSwitch", "Layout", "EndOfFrame", "Destroy",   "Render"};
  auto i = static_cast<std::size_t>(phase);
  return i < std::size(kNames) ? kNames[i] : "?";
}

int FrameLoop::AddHandler(FramePhase phase, std::string name, std::function<void()> handler) {
  LoopState& s = state();
  int id = s.nextId++;
  s.phases[static_cast<std::size_t>(phase)].push_back({id, std::move(name), std::move(handler)});
  return id;
}

void FrameLoop::RemoveHandler(int id) {
  LoopState& s = state();
  for (auto& list : s.phases) {
    for (auto& h : list) {
      if (h.id == id) h.fn = nullptr;  // erased after the pass, so a running pass is safe
    }
  }
  for (auto& [hid, fn] : s.quitHandlers)
    if (hid == id) fn = nullptr;
  for (auto& [hid, fn] : s.pauseHandlers)
    if (hid == id) fn = nullptr;
}

void FrameLoop::StepFrame(double deltaSeconds) {
  LoopState& s = state();
  // The clock moves before the phases run, so their handlers already see this frame's time.
  if (Clock::IsManual()) Clock::Advance(deltaSeconds);
  Time::BeginFrame(deltaSeconds, /*capScaledDelta=*/false);
  runPhases(s);
}

int FrameLoop::Run() {
  LoopState& s = state();
  MainThread::BindToCurrentThread();
  double last = Clock::MonotonicSeconds();
  // Checked between frames only: a quit requested in a phase still lets the remaining phases run.
  while (!s.quitRequested) {
    double frameStart = Clock::MonotonicSeconds();
    // Measured from start to start, so it includes the previous frame's work and sleep; the first
    // delta is close to zero.
    double delta = frameStart - last;
    last = frameStart;
    if (Clock::IsManual()) Clock::Advance(delta);
    Time::BeginFrame(delta, /*capScaledDelta=*/true);
    runPhases(s);
    double budget = 1.0 / TargetFrameRate();
    double spent = Clock::MonotonicSeconds() - frameStart;
    // At 60 frames per second the budget is about 16.7 ms, so a frame that took 5 ms sleeps about
    // 11.7 ms. A frame over budget is followed at once by the next, and the lost time is not made
    // up by shorter sleeps.
    if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
  }
  RunQuitHandlers();
  return s.exitCode;
}

void FrameLoop::SetTargetFrameRate(int fps) { state().targetFrameRate = fps; }
int FrameLoop::TargetFrameRate() { return state().targetFrameRate > 0 ? state().targetFrameRate : 60; }

void FrameLoop::RequestQuit(int exitCode) {
  state().quitRequested = true;
  state().exitCode = exitCode;
}

bool FrameLoop::QuitRequested() { return state().quitRequested; }
bool FrameLoop::IsQuitting() { return state().quitting; }

int FrameLoop::AddQuitHandler(std::function<void()> handler) {
  LoopState& s = state();
  int id = s.nextId++;
  s.quitHandlers.emplace_back(id, std::move(handler));
  return id;
}

void FrameLoop::RunQuitHandlers() {
  LoopState& s = state();
  if (s.quitting) return;
  // Set before the handlers run, so one that calls back into this method returns at once instead
  // of starting them again.
  s.quitting = true;
  // Works on a copy: a quit handler added by another one during this pass is not called.
  auto handlers = s.quitHandlers;
  for (auto& [id, fn] : handlers)
    if (fn) Guarded("quit handler", fn);
}

int FrameLoop::AddPauseHandler(std::function<void(bool)> handler) {
  LoopState& s = state();
  int id = s.nextId++;
  s.pauseHandlers.emplace_back(id, std::move(handler));
  return id;
}

void FrameLoop::SetApplicationPaused(bool paused) {
  LoopState& s = state();
  if (s.paused == paused) return;
  // Stored before the handlers run, so they read the new value from IsApplicationPaused; repeating
  // the current value calls nobody.
  s.paused = paused;
  auto handlers = s.pauseHandlers;
  for (auto& [id, fn] : handlers)
    if (fn) Guarded("pause handler", [&] { fn(paused); });
}

bool FrameLoop::IsApplicationPaused() { return state().paused; }

void FrameLoop::Reset() {
  // Ids stay unique across resets, so a stale id can never remove a newer handler.
  int nextId = state().nextId;
  // Also clears the quit flags and exit code and puts the frame-rate target back to 60.
  state() = LoopState{};
  state().nextId = nextId;
}

}  // namespace engine
