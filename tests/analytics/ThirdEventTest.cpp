/*
 * Checks an event queue that takes events from several threads and hands them to listeners later.
 * SendEvent only queues; Frames then delivers on the thread that runs the frames, so the listeners
 * here fill plain vectors without a lock. The tests share one path: add listeners, send, run
 * frames, compare. Payloads travel as std::any, so a listener must cast to exactly the type that
 * was sent.
 */
#include "analytics/ThirdEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "TestHost.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "util/Singleton.h"

namespace {

using Sent = std::pair<int, int>;  // (sending thread, running number)

class AnalyticsThirdEventTest : public testsupport::HostTest {};

TEST_F(AnalyticsThirdEventTest, EventsReachTheirListenersOnTheMainThreadInOrder) {
  auto& events = ThirdEvent::Instance();
  std::vector<int> shares, invites;
  std::vector<std::thread::id> threads;
  events.AddListener(THIRD_EVENT_TYPE::TET_FB_SHARE, [&](const std::any& p) {
    shares.push_back(std::any_cast<int>(p));
    threads.push_back(std::this_thread::get_id());
  });
  events.AddListener(THIRD_EVENT_TYPE::TET_FB_INVITE,
                     [&](const std::any& p) { invites.push_back(std::any_cast<int>(p)); });

  std::thread worker([&] {
    for (int i = 1; i <= 3; ++i) events.SendEvent(THIRD_EVENT_TYPE::TET_FB_SHARE, i);
    events.SendEvent(THIRD_EVENT_TYPE::TET_FB_INVITE, 10);
    events.SendEvent(THIRD_EVENT_TYPE::TET_IAP_INIT, 99);  // nobody listens
  });
  // Joining first makes the count below exact: three shares, one invite and the event without a
  // listener give 5, and nothing is delivered before a frame runs.
  worker.join();
  EXPECT_TRUE(shares.empty());
  EXPECT_EQ(events.Pending(), 5u);

  Frames(1);
  EXPECT_EQ(shares, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(invites, (std::vector<int>{10}));
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(events.Pending(), 0u);
}

TEST_F(AnalyticsThirdEventTest, EventsFromSeveralThreadsKeepEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 300;
  auto& events = ThirdEvent::Instance();
  std::vector<Sent> received;
  events.AddListener(THIRD_EVENT_TYPE::TET_FCM_MESSAGE,
                     [&](const std::any& p) { received.push_back(std::any_cast<Sent>(p)); });

  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&events, t] {
      for (int i = 0; i < kPerThread; ++i) events.SendEvent(THIRD_EVENT_TYPE::TET_FCM_MESSAGE, Sent{t, i});
    });
  }
  // Frames run while the threads send; whatever arrived so far is delivered.
  for (int f = 0; f < 20; ++f) Frames(1);
  // Once the senders are joined no more events can arrive, so one last frame collects whatever the
  // 20 frames missed.
  for (auto& s : senders) s.join();
  Frames(1);

  // next[t] is the number due next from thread t. The order (0,0), (1,0), (0,1) passes, since
  // threads may interleave; (0,1) before (0,0) fails, as does a gap or a repeat. Events lost at a
  // thread's end show only in the final comparison with 300.
  std::vector<int> next(kThreads, 0);
  for (const auto& [t, i] : received) {
    ASSERT_EQ(i, next[t]) << "thread " << t;
    ++next[t];
  }
  EXPECT_EQ(next, std::vector<int>(kThreads, kPerThread));
}

TEST_F(AnalyticsThirdEventTest, ListenersCanBeRemovedAndOneThatThrowsStopsNoOtherEvent) {
  auto& events = ThirdEvent::Instance();
  std::vector<int> seen;
  ThirdEvent::Listener keep = [&](const std::any& p) { seen.push_back(std::any_cast<int>(p)); };
  // Negated so that a call would show: if the removal had no effect, the first purchase would also
  // leave -1 in seen.
  ThirdEvent::Listener removed = [&](const std::any& p) { seen.push_back(-std::any_cast<int>(p)); };
  events.AddListener(THIRD_EVENT_TYPE::TET_IAP_PURCHASE, removed);
  events.AddListener(THIRD_EVENT_TYPE::TET_IAP_PURCHASE, keep);
  events.RemoveListener(THIRD_EVENT_TYPE::TET_IAP_PURCHASE, removed);
  events.AddListener(THIRD_EVENT_TYPE::TET_IAP_RESTORE, [](const std::any&) { throw std::runtime_error("broken"); });

  engine::LogCapture log;
  events.SendEvent(THIRD_EVENT_TYPE::TET_IAP_PURCHASE, 1);
  // Queued between the two purchases, so 2 is seen only if delivery goes on after the throw.
  events.SendEvent(THIRD_EVENT_TYPE::TET_IAP_RESTORE, 0);
  events.SendEvent(THIRD_EVENT_TYPE::TET_IAP_PURCHASE, 2);
  Frames(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_TRUE(log.Contains("broken"));
}

TEST_F(AnalyticsThirdEventTest, EventSentByAListenerWaitsForTheNextFrame) {
  auto& events = ThirdEvent::Instance();
  std::vector<int> seen;
  events.AddListener(THIRD_EVENT_TYPE::TET_FB_SHARE, [&](const std::any& p) {
    int v = std::any_cast<int>(p);
    seen.push_back(v);
    // Each frame delivers one link of the chain: 1 in the first frame, then 2 and 3 in the next
    // two. The limit of 3 ends it.
    if (v < 3) events.SendEvent(THIRD_EVENT_TYPE::TET_FB_SHARE, v + 1);
  });
  events.SendEvent(THIRD_EVENT_TYPE::TET_FB_SHARE, 1);
  Frames(1);
  EXPECT_EQ(seen, (std::vector<int>{1}));
  Frames(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(AnalyticsThirdEventTest, DestroyedInstanceLeavesNoHandlerBehind) {
  int oldCalls = 0;
  ThirdEvent::Instance().AddListener(THIRD_EVENT_TYPE::TET_FB_SHARE, [&](const std::any&) { ++oldCalls; });
  // Still queued when the instance is destroyed, so oldCalls also shows that a pending event is
  // dropped with its instance.
  ThirdEvent::Instance().SendEvent(THIRD_EVENT_TYPE::TET_FB_SHARE, 0);
  util::SingletonRegistry::DestroyAll();  // without a host reset: the frame loop keeps its handlers
  Frames(2);
  EXPECT_EQ(oldCalls, 0);

  int newCalls = 0;
  ThirdEvent::Instance().AddListener(THIRD_EVENT_TYPE::TET_FB_SHARE, [&](const std::any&) { ++newCalls; });
  ThirdEvent::Instance().SendEvent(THIRD_EVENT_TYPE::TET_FB_SHARE, 0);
  Frames(2);
  EXPECT_EQ(newCalls, 1);

  engine::ResetHost();
  // Adds to the same counter: one call takes it from 1 to 2, while a listener surviving the reset
  // would make it 3.
  ThirdEvent::Instance().AddListener(THIRD_EVENT_TYPE::TET_FB_SHARE, [&](const std::any&) { ++newCalls; });
  ThirdEvent::Instance().SendEvent(THIRD_EVENT_TYPE::TET_FB_SHARE, 0);
  Frames(1);
  EXPECT_EQ(newCalls, 2);
}

}  // namespace
