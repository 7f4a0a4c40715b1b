/*
 * Hands jobs to the worker pool and checks that each result comes back on the main thread, during
 * a frame. The order in every test is Run, then WaitIdle for the jobs to finish, then Frames to
 * deliver the completions. An owner handle given with the job decides whether its completion is
 * still wanted.
 */
#include "platform/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>

#include "TestHost.h"

namespace {

class WorkerPoolTest : public testsupport::HostTest {};

TEST_F(WorkerPoolTest, WorkRunsOffTheMainThreadAndCompletesOnIt) {
  std::set<std::thread::id> workerThreads;
  std::mutex m;
  int done = 0;
  bool completionOffMain = false;
  for (int i = 0; i < 20; ++i) {
    engine::WorkerPool::Run(
        [&, i] {
          // Several workers may insert at once, so the set needs the lock.
          std::lock_guard lock(m);
          workerThreads.insert(std::this_thread::get_id());
          return std::to_string(i * i);
        },
        engine::AppOwner(),
        [&, i](std::string result) {
          if (!engine::MainThread::IsMainThread()) completionOffMain = true;
          EXPECT_EQ(result, std::to_string(i * i));
          ++done;
        });
  }
  engine::WorkerPool::WaitIdle();
  EXPECT_EQ(done, 0);  // nothing reaches the game before the frame drains the queue
  Frames(1);
  EXPECT_EQ(done, 20);
  EXPECT_FALSE(completionOffMain);
  EXPECT_EQ(workerThreads.count(std::this_thread::get_id()), 0u);
}

TEST_F(WorkerPoolTest, ACompletionForAGoneOwnerIsDropped) {
  auto owner = std::make_unique<engine::Owner>();
  bool called = false;
  engine::WorkerPool::Run([] { return 1; }, owner->Handle(), [&](int) { called = true; });
  engine::WorkerPool::WaitIdle();
  // The job has finished but its result is still queued, so the owner has to be checked at
  // delivery.
  owner.reset();
  Frames(1);
  EXPECT_FALSE(called);
}

TEST_F(WorkerPoolTest, AThrowingJobIsLoggedAndThePoolGoesOn) {
  int done = 0;
  engine::WorkerPool::Run([]() -> int { throw std::runtime_error("corrupt picture"); }, engine::AppOwner(),
                          [&](int) { ++done; });
  engine::WorkerPool::Run([] { return 2; }, engine::AppOwner(), [&](int v) { done += v; });
  engine::WorkerPool::WaitIdle();
  Frames(1);
  // Exactly 2: a completion for the job that threw would have made it 3.
  EXPECT_EQ(done, 2);
}

}  // namespace
