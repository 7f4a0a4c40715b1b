#pragma once
// A small pool of worker threads for file reads and picture decoding. Work runs on a worker;
// its result comes back through the main-thread queue and reaches the completion only while
// the owner is alive. Workers must not touch game state: they get inputs by value and
// return a value.

#include <functional>
#include <memory>
#include <utility>

#include "platform/core/MainThread.h"
#include "platform/core/Owner.h"

namespace engine {

class WorkerPool {
public:
  // Runs `work` on a worker thread; `onDone(result)` runs later on the main thread.
  template <class Work, class Done>
  static void Run(Work work, OwnerHandle owner, Done onDone) {
    Enqueue([work = std::move(work), owner = std::move(owner), onDone = std::move(onDone)]() mutable {
      auto result = std::make_shared<decltype(work())>(work());
      MainThread::Post([owner, onDone = std::move(onDone), result]() mutable {
        if (owner.IsAlive()) onDone(std::move(*result));
      });
    });
  }

  static void SetThreadCount(int count);  // default 2; takes effect for threads not yet started
  static int ThreadCount();
  // Waits until every queued item has run (their completions are then in the main queue).
  static void WaitIdle();
  // Stops the threads after the queued work; the next Run starts them again.
  static void Shutdown();

private:
  static void Enqueue(std::function<void()> job);
};

}  // namespace engine
