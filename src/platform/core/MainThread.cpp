/*
 * Work posted from other threads waits behind one mutex until Drain takes the whole batch and runs
 * it with the lock released. The same mutex covers the recorded main-thread id, which starts as
 * whichever thread first touches the state.
 */
#include "platform/core/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Guard.h"

namespace engine {
namespace {

struct QueueState {
  std::mutex mutex;
  std::vector<std::function<void()>> items;
  std::thread::id mainThread = std::this_thread::get_id();
};

QueueState& state() {
  static QueueState* s = new QueueState();  // posts from late threads stay safe at exit
  return *s;
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
  if (!work) return;
  QueueState& s = state();
  std::lock_guard lock(s.mutex);
  s.items.push_back(std::move(work));
}

void MainThread::Drain() {
  QueueState& s = state();
  std::vector<std::function<void()>> batch;
  {
    // Only the swap is locked. The mutex is not recursive, so an item that called Post while it
    // was held would deadlock.
    std::lock_guard lock(s.mutex);
    batch.swap(s.items);
  }
  for (auto& work : batch) Guarded("main-thread queue", work);
}

std::size_t MainThread::Pending() {
  QueueState& s = state();
  std::lock_guard lock(s.mutex);
  return s.items.size();
}

bool MainThread::IsMainThread() {
  QueueState& s = state();
  std::lock_guard lock(s.mutex);
  return s.mainThread == std::this_thread::get_id();
}

void MainThread::BindToCurrentThread() {
  QueueState& s = state();
  std::lock_guard lock(s.mutex);
  s.mainThread = std::this_thread::get_id();
}

void MainThread::Clear() {
  QueueState& s = state();
  // Declared before the lock, so it is destroyed after the unlock; destructors of captured objects
  // may then call Post.
  std::vector<std::function<void()>> dropped;
  std::lock_guard lock(s.mutex);
  dropped.swap(s.items);
}

}  // namespace engine
