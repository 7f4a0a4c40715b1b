/*
 * Runs queued jobs on a set of threads that the first Enqueue starts. One mutex guards the queue,
 * the thread list and the busy count; workers sleep on one condition until a job or a stop
 * arrives, while WaitIdle sleeps on the other until nothing is queued or running. Shutdown lets
 * the queue drain, joins the threads and leaves the pool ready to start again.
 */
#include "platform/core/WorkerPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Guard.h"
#include "platform/core/Host.h"

namespace engine {
namespace {

struct PoolState {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<std::function<void()>> jobs;
  std::vector<std::thread> threads;
  int threadCount = 2;
  int busy = 0;
  bool stopping = false;
};

PoolState& state() {
  static PoolState* s = new PoolState();  // never destroyed: threads may outlive statics
  return *s;
}

void workerLoop() {
  PoolState& s = state();
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(s.mutex);
      s.wake.wait(lock, [&] { return s.stopping || !s.jobs.empty(); });
      if (s.jobs.empty()) return;  // stopping and drained
      job = std::move(s.jobs.front());
      s.jobs.pop_front();
      // Counted under the same lock that takes the job off the queue, so WaitIdle cannot see an
      // empty queue while this job is still to run.
      ++s.busy;
    }
    Guarded("worker job", job);
    {
      std::lock_guard lock(s.mutex);
      --s.busy;
      if (s.jobs.empty() && s.busy == 0) s.idle.notify_all();
    }
  }
}

struct ResetHook {
  ResetHook() { OnHostReset([] { WorkerPool::Shutdown(); }); }
} resetHook;

}  // namespace

void WorkerPool::Enqueue(std::function<void()> job) {
  PoolState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.threads.empty()) {
    s.stopping = false;
    for (int i = 0; i < s.threadCount; ++i) s.threads.emplace_back(workerLoop);
  }
  s.jobs.push_back(std::move(job));
  s.wake.notify_one();
}

void WorkerPool::SetThreadCount(int count) {
  std::lock_guard lock(state().mutex);
  state().threadCount = count < 1 ? 1 : count;
}

int WorkerPool::ThreadCount() {
  std::lock_guard lock(state().mutex);
  return state().threadCount;
}

void WorkerPool::WaitIdle() {
  PoolState& s = state();
  std::unique_lock lock(s.mutex);
  s.idle.wait(lock, [&] { return s.jobs.empty() && s.busy == 0; });
}

void WorkerPool::Shutdown() {
  PoolState& s = state();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(s.mutex);
    s.stopping = true;
    // The threads are moved out so that join runs without the mutex, which the workers need to
    // drain the queue and leave.
    threads.swap(s.threads);
  }
  s.wake.notify_all();
  for (auto& t : threads) t.join();
  std::lock_guard lock(s.mutex);
  s.stopping = false;
}

}  // namespace engine
