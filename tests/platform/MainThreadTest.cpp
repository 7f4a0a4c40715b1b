/*
 * Fills the main-thread queue through Post, from worker threads or the test itself, and drains it
 * by running frames. The posted closures write into test locals without a lock, which works
 * because they run on the thread that also reads those locals.
 */
#include "platform/core/MainThread.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

#include "TestHost.h"

namespace {

class MainThreadTest : public testsupport::HostTest {};

TEST_F(MainThreadTest, PostsFromEightThreadsAllRunOnTheMainThreadInOrderPerThread) {
  constexpr int kThreads = 8, kPosts = 2000;
  std::map<int, std::vector<int>> seen;  // touched only on the main thread
  int offMain = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i) {
        engine::MainThread::Post([&, t, i] {
          if (!engine::MainThread::IsMainThread()) ++offMain;
          seen[t].push_back(i);
        });
      }
    });
  }
  // Frames drain while the threads are still posting.
  for (int frame = 0; frame < 100000; ++frame) {
    Frames(1);
    bool done = true;
    // Indexing adds an empty list for a thread none of whose posts has run yet, so its size is 0
    // and the loop goes on.
    for (int t = 0; t < kThreads; ++t) done = done && seen[t].size() == kPosts;
    if (done) break;
  }
  for (auto& th : threads) th.join();
  Frames(1);
  EXPECT_EQ(offMain, 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPosts)) << "thread " << t;
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

TEST_F(MainThreadTest, WorkPostedWhileDrainingRunsNextFrame) {
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    engine::MainThread::Post(again);
  };
  // Each run queues the next one, so a drain that went on until the queue was empty would never
  // return.
  engine::MainThread::Post(again);
  Frames(3);
  EXPECT_EQ(runs, 3);
}

TEST_F(MainThreadTest, AThrowingItemDoesNotLoseTheOthers) {
  int ran = 0;
  engine::MainThread::Post([] { throw std::runtime_error("bad callback"); });
  // Queued behind the throwing item, so it runs only if the drain goes on past the exception.
  engine::MainThread::Post([&] { ++ran; });
  Frames(1);
  EXPECT_EQ(ran, 1);
}

}  // namespace
