#pragma once
// The frame loop. One frame runs these phases in order:
//   Poll          the backend reads its events and queues pointer events per finger
//   Input         pointer events are dispatched against last frame's transforms
//   MainThread    the main-thread queue is drained (network completions are polled here too)
//   Update        component updates
//   Timers        the timer facility
//   Sequences     step sequences
//   Tweens        tweens
//   Animators     animator states
//   LateUpdate    component late updates
//   SceneSwitch   a pending scene switch
//   Layout        the layout pass for dirty rect transforms and layout groups
//   EndOfFrame    end-of-frame waits of step sequences
//   Destroy       deferred destruction
//   Render        drawing
// Subsystems hook into a phase with AddHandler; handlers of one phase run in the order they
// were added, after the built-in work of that phase, each guarded. A handler added during
// a frame runs from the next frame on.

#include <functional>
#include <string>

namespace engine {

enum class FramePhase {
  Poll,
  Input,
  MainThread,
  Update,
  Timers,
  Sequences,
  Tweens,
  Animators,
  LateUpdate,
  SceneSwitch,
  Layout,
  EndOfFrame,
  Destroy,
  Render,
  Count
};

const char* FramePhaseName(FramePhase phase);

class FrameLoop {
public:
  static int AddHandler(FramePhase phase, std::string name, std::function<void()> handler);
  static void RemoveHandler(int id);

  // Headless: one frame with this real delta in seconds. A manual clock advances with it.
  static void StepFrame(double deltaSeconds);
  // Real time: frames until quit, each paced to the frame-rate target without busy
  // waiting. Returns the exit code given to RequestQuit.
  static int Run();

  static void SetTargetFrameRate(int fps);  // <= 0: 60
  static int TargetFrameRate();

  // Quitting: the quit handlers run once, in the order they were added, when the loop
  // stops (or at once from Quit when no loop runs).
  static void RequestQuit(int exitCode = 0);
  static bool QuitRequested();
  static bool IsQuitting();  // quit handlers have started: singletons stop creating instances
  static int AddQuitHandler(std::function<void()> handler);
  static void RunQuitHandlers();

  // The app goes to the background (true) or comes back (false).
  static int AddPauseHandler(std::function<void(bool)> handler);
  static void SetApplicationPaused(bool paused);
  static bool IsApplicationPaused();

  static void Reset();
};

}  // namespace engine
