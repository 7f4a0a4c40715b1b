// Local notifications over the plugin's class calls: the argument lists in order, the
// delay in whole seconds, colours packed blue-green-red, handles released also when the
// plugin throws, and the Android layer that only logs.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "TestHost.h"
#include "notify/AndroidNotification.h"
#include "notify/FcmData.h"
#include "notify/HLocalNotification.h"
#include "notify/UTNotifyData.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace {

using engine::native::NativeArg;
using engine::native::NativeHandle;

// A fake native bridge stands in for the plugin and records each call with its target, method and
// arguments, while keeping a table of the handles still held. The fixture installs it before each
// test and removes it afterwards. The tests call HLocalNotification, compare the recorded argument
// lists, and in most cases expect the handle table to be empty at the end. AndroidNotification is
// checked the other way round: it must write one log line and leave the bridge untouched.
struct Recorded {
  std::string target;  // class or object class
  std::string method;
  std::vector<NativeArg> args;
};

// Every handle made here stays in the live table until it is released, so an empty table means
// that nothing leaked. Targets are looked up with at(), which throws for an unknown id, so a call
// on a released handle fails the test.
class RecordingBridge : public engine::native::NativeCallBridge {
public:
  NativeHandle FindClass(const std::string& name) override { return Make(name); }
  NativeHandle NewObject(const std::string& name) override { return Make("new " + name); }
  NativeArg CallStatic(NativeHandle cls, const std::string& method, const std::vector<NativeArg>& args) override {
    // Recorded before the throw, so a refused call still shows up in calls.
    calls.push_back({live.at(cls.id), method, args});
    if (method == throwOn) throw std::runtime_error("plugin refused " + method);
    return {};
  }
  NativeArg Call(NativeHandle object, const std::string& method, const std::vector<NativeArg>& args) override {
    calls.push_back({live.at(object.id), method, args});
    return {};
  }
  // Erasing an id that is already gone does nothing, so a double release is not noticed here.
  void Release(NativeHandle h) override { live.erase(h.id); }

  std::vector<Recorded> calls;
  // Maps the id of each unreleased handle to its class name, or to "new " and the class name for
  // an object.
  std::map<std::uint64_t, std::string> live;
  // Name of the static method that shall throw; calls on objects do not look at it.
  std::string throwOn;

private:
  NativeHandle Make(const std::string& name) {
    // Ids start at 1 and are not reused, so an old handle cannot match a newer one.
    NativeHandle h{next++};
    live[h.id] = name;
    return h;
  }
  std::uint64_t next = 1;
};

class LocalNotificationTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    auto made = std::make_unique<RecordingBridge>();
    // The raw pointer is taken before ownership moves into Select, so the tests can still read the
    // records. It must not be used after TearDown has deselected the bridge.
    bridge = made.get();
    engine::native::NativeCallBridge::Select(std::move(made));
  }
  void TearDown() override {
    engine::native::NativeCallBridge::Select(nullptr);
    HostTest::TearDown();
  }
  // A time ms after the test epoch, where the manual clock stands. With the clock not advanced,
  // the offset is also the delay that the plugin should receive.
  static engine::DateTime InUtc(std::int64_t ms) { return {testsupport::kTestEpochMs + ms, engine::DateTimeKind::Utc}; }
  RecordingBridge* bridge = nullptr;
};

TEST_F(LocalNotificationTest, SetNotificationPassesItsSeventeenArgumentsInOrder) {
  EXPECT_EQ(HLocalNotification::SetNotification(7, InUtc(90'700), "标题", "内容", "CN", "daily", true, false, true), 7);
  ASSERT_EQ(bridge->calls.size(), 1u);
  const Recorded& c = bridge->calls[0];
  EXPECT_EQ(c.target, HLocalNotification::fullClassName);
  EXPECT_EQ(c.method, "SetNotification");
  // The delay of 90'700 ms is cut to whole seconds, 90'000. The content is passed twice, and the
  // bools true, false, true arrive as the ints 1, 0, 1. The comparison covers the type of each
  // argument too, which is why the delay is spelled as a 64-bit integer.
  const std::vector<NativeArg> expected = {7, std::int64_t{90'000}, std::string("标题"), std::string("内容"),
                                           std::string("内容"), 1, std::string("boing"), 0, 1,
                                           std::string("app_icon"), std::string("notify_icon_small"), 0,
                                           engine::Device::PackageId(), std::string("Default"), std::monostate{},
                                           std::string("CN"), std::string("daily")};
  EXPECT_EQ(c.args, expected);
  EXPECT_TRUE(bridge->live.empty());
}

TEST_F(LocalNotificationTest, RepeatingNotificationShortFormFillsTheFullForm) {
  HLocalNotification::SendRepeatingNotification(3, InUtc(-1'500), 60, "t", "m", {1, 0.5f, 0, 1}, "zh", "md");
  ASSERT_EQ(bridge->calls.size(), 1u);
  const Recorded& c = bridge->calls[0];
  EXPECT_EQ(c.method, "SetRepeatingNotification");
  // A time already past stays negative and is cut towards zero: -1'500 becomes -1'000, not -2'000.
  // The interval of 60 s is passed as 60'000 ms. The half green channel, 127.5, rounds up to 128,
  // and so the colour is 255 + 128 * 256 = 33023.
  const std::vector<NativeArg> expected = {3, std::int64_t{-1'000}, std::string("t"), std::string("m"),
                                           std::string("m"), std::int64_t{60'000}, 1, std::monostate{}, 1, 1,
                                           std::string("app_icon"), std::string("notify_icon_small"),
                                           255 + 128 * 256, engine::Device::PackageId(), std::string("default"),
                                           std::string("zh"), std::string("md")};
  EXPECT_EQ(c.args, expected);
}

TEST_F(LocalNotificationTest, ColoursPackRedLowAndBlueHigh) {
  struct Case {
    engine::Color color;
    int packed;
  };
  // The value is red + green * 256 + blue * 65536. Alpha plays no part: white with alpha 0 still
  // gives 0xFFFFFF.
  for (const Case& c : {Case{{0, 0, 0, 1}, 0}, Case{{1, 0, 0, 1}, 255}, Case{{0, 1, 0, 1}, 255 * 256},
                        Case{{0, 0, 1, 1}, 255 * 65536}, Case{{1, 1, 1, 0}, 0xFFFFFF}})
    EXPECT_EQ(HLocalNotification::ToInt(c.color), c.packed);
}

TEST_F(LocalNotificationTest, ClearCancelsEachIdOnOneHandle) {
  HLocalNotification::ClearNotifications({4, 9});
  // One cancel call per id, in the order of the list.
  ASSERT_EQ(bridge->calls.size(), 2u);
  EXPECT_EQ(bridge->calls[0].method, "CancelPendingNotification");
  EXPECT_EQ(bridge->calls[0].args, std::vector<NativeArg>{4});
  EXPECT_EQ(bridge->calls[1].args, std::vector<NativeArg>{9});
  EXPECT_TRUE(bridge->live.empty());
}

TEST_F(LocalNotificationTest, DebugModeErrorIsRaisedAfterTheHandleIsReleased) {
  HLocalNotification::Initialize(true);
  EXPECT_EQ(bridge->calls.back().args, std::vector<NativeArg>{true});
  bridge->throwOn = "setDebugMode";
  // The exception has to reach the caller, and the class handle has to be released while it passes
  // through. Only the live table shows the second part.
  EXPECT_THROW(HLocalNotification::Initialize(false), std::runtime_error);
  EXPECT_TRUE(bridge->live.empty());
}

TEST_F(LocalNotificationTest, ActionsFillTheirObjectsAndReleaseThem) {
  // Without actions no list object is created at all.
  EXPECT_EQ(HLocalNotification::PopulateActions({}), nullptr);
  {
    // The inner block ends the life of the list, so that the check after it can see its handle
    // released.
    auto list = HLocalNotification::PopulateActions(
        {HLocalNotification::Action("open", "打开", "Notifier"), HLocalNotification::Action("later", "稍后")});
    ASSERT_NE(list, nullptr);
    // The two action objects are released once they have been added; only the list's own handle
    // remains.
    EXPECT_EQ(bridge->live.size(), 1u);  // only the list is held
    std::vector<std::string> methods;
    for (const auto& c : bridge->calls) methods.push_back(c.method);
    EXPECT_EQ(methods, (std::vector<std::string>{"setIdentifier", "setTitle", "setIcon", "setForeground",
                                                 "setGameObject", "setHandlerMethod", "add", "setIdentifier",
                                                 "setTitle", "setIcon", "setForeground", "setGameObject",
                                                 "setHandlerMethod", "add"}));
    // Each action makes seven calls, so index 3 is setForeground and index 5 setHandlerMethod of
    // the first action, and index 12 is setHandlerMethod of the second. The handler name is
    // "OnAction" for the action with a game object and empty for the one without.
    EXPECT_EQ(bridge->calls[3].args, std::vector<NativeArg>{true});
    EXPECT_EQ(bridge->calls[5].args, std::vector<NativeArg>{std::string("OnAction")});
    EXPECT_EQ(bridge->calls[12].args, std::vector<NativeArg>{std::string()});
  }
  EXPECT_TRUE(bridge->live.empty());
}

TEST_F(LocalNotificationTest, AndroidNotificationOnlyLogs) {
  std::vector<std::string> lines;
  int sink = engine::Log::AddSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
  AndroidNotification n;
  n.Register(5, "daily", "每日挑战", "来玩吧", InUtc(0), true);
  n.Unregister(5);
  n.ClearAll();
  n.ClearClickNoticationType();
  EXPECT_EQ(n.GetClickNoticationType(), 0);
  // The sink holds a reference to the local lines, so it is removed before the ASSERT below, which
  // can leave the test early.
  engine::Log::RemoveSink(sink);
  // Only Register writes a line; the unregister and clear calls stay silent.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "AndroidNotification:id:5,name:daily,title:每日挑战,content:来玩吧,time:" + InUtc(0).ToIso());
  EXPECT_TRUE(bridge->calls.empty());
}

// These holders need neither the host nor the bridge, hence the plain TEST.
TEST(NotifyData, HoldersGiveBackWhatTheyHold) {
  FcmData fcm("body", "{\"k\":1}");
  EXPECT_EQ(fcm.GetNotifyBody(), "body");
  EXPECT_EQ(fcm.GetData(), "{\"k\":1}");
  UTNotifyData local(12, "d");
  EXPECT_EQ(local.GetId(), 12);
  EXPECT_EQ(local.GetData(), "d");
}

}  // namespace
