#pragma once
// The timer facility. A timer counts scaled game time (or real time with useRealTime),
// calls onUpdate with the elapsed seconds every frame it advances, and onComplete once the
// elapsed time reaches its duration; a looped timer then starts again from 0. Timers
// advance once a frame by the time that passed since they were registered (so a timer
// registered during a frame counts nothing of that frame). A timer whose owner is gone is
// cancelled without calling back.

#include <functional>
#include <memory>

#include "platform/core/Owner.h"

namespace engine {

class Timer {
public:
  using Ptr = std::shared_ptr<Timer>;

  static Ptr Register(double duration, std::function<void()> onComplete, std::function<void(double)> onUpdate = {},
                      bool isLooped = false, bool useRealTime = false, OwnerHandle owner = AppOwner());

  static void Cancel(const Ptr& timer);
  static void Pause(const Ptr& timer);
  static void Resume(const Ptr& timer);
  static void CancelAllRegisteredTimers();
  static void PauseAllRegisteredTimers();
  static void ResumeAllRegisteredTimers();

  void Cancel();
  void Pause();
  void Resume();

  double duration() const { return duration_; }
  bool isLooped() const { return isLooped_; }
  void SetIsLooped(bool v) { isLooped_ = v; }
  bool usesRealTime() const { return usesRealTime_; }
  bool isCompleted() const { return isCompleted_; }
  bool isPaused() const { return isPaused_; }
  bool isCancelled() const { return isCancelled_; }
  bool isOwnerDestroyed() const { return !owner_.IsAlive(); }
  bool isDone() const { return isCompleted_ || isCancelled_ || isOwnerDestroyed(); }

  double GetTimeElapsed() const;
  double GetRatioComplete() const;

  // Host side: advances every timer once (the frame loop calls it in the timer phase).
  static void UpdateAll();
  static std::size_t ActiveCount();

  Timer(double duration, std::function<void()> onComplete, std::function<void(double)> onUpdate, bool isLooped,
        bool useRealTime, OwnerHandle owner);

private:
  void Tick();
  double WorldTime() const;

  double duration_;
  std::function<void()> onComplete_;
  std::function<void(double)> onUpdate_;
  bool isLooped_;
  bool usesRealTime_;
  OwnerHandle owner_;
  double elapsed_ = 0;
  double lastWorldTime_ = 0;
  bool isCompleted_ = false;
  bool isPaused_ = false;
  bool isCancelled_ = false;
};

struct TimerExtensions {
  static Timer::Ptr AttachTimer(const Owner& owner, double duration, std::function<void()> onComplete,
                                std::function<void(double)> onUpdate = {}, bool isLooped = false,
                                bool useRealTime = false);
};

}  // namespace engine
