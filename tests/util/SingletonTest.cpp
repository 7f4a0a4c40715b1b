/*
 * Checks that each singleton type has one lazily made instance and that a host reset destroys them
 * in reverse order of creation. Both test types write to a shared event log from constructor and
 * destructor, and the tests compare that log with the expected sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/core/Host.h"
#include "util/Singleton.h"

namespace {

std::vector<std::string>& events() {
  static std::vector<std::string> e;
  return e;
}

class FlowManager : public Singleton<FlowManager> {
public:
  FlowManager() { events().push_back("+flow"); }
  ~FlowManager() { events().push_back("-flow"); }
  int level = 0;
};

class EventBus : public SimpleSingleton<EventBus> {
public:
  EventBus() { events().push_back("+bus"); }
  ~EventBus() { events().push_back("-bus"); }
};

class UtilSingleton : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    // The tests compare the whole log and index into it, so entries left by an earlier test would
    // shift every position.
    events().clear();
  }
};

TEST_F(UtilSingleton, OneInstancePerType) {
  EXPECT_FALSE(FlowManager::HasInstance());
  FlowManager& a = FlowManager::Instance();
  a.level = 4;
  FlowManager& b = FlowManager::Instance();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(b.level, 4);
  // Two accesses in one expression must log a single "+bus", which the event list below confirms.
  EXPECT_EQ(&EventBus::GetSingleton(), &EventBus::GetSingleton());
  EXPECT_TRUE(FlowManager::HasInstance());
  EXPECT_TRUE(EventBus::HasInstance());
  EXPECT_EQ(events(), (std::vector<std::string>{"+flow", "+bus"}));
}

TEST_F(UtilSingleton, HostResetDestroysNewestFirstAndNextAccessCreatesAgain) {
  FlowManager::Instance().level = 7;
  EventBus::GetSingleton();
  engine::ResetHost();
  EXPECT_EQ(events(), (std::vector<std::string>{"+flow", "+bus", "-bus", "-flow"}));
  EXPECT_FALSE(FlowManager::HasInstance());
  EXPECT_FALSE(EventBus::HasInstance());

  EXPECT_EQ(FlowManager::Instance().level, 0);  // a fresh instance
  EventBus::GetSingleton();
  // Four events from the first round plus two new constructions.
  EXPECT_EQ(events().size(), 6u);
  EXPECT_EQ(events()[4], "+flow");
  EXPECT_EQ(events()[5], "+bus");
  engine::ResetHost();
  // The second reset adds two destructions to the six, so instances made after a reset are tied to
  // the next one as well.
  EXPECT_EQ(events().size(), 8u);
}

}  // namespace
