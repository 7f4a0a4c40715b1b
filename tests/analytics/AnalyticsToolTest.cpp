/*
 * Sends events through the analytics tool in each of its forms (name alone, list of pairs, map)
 * and reads them back from the record file as TalkingData events. The checks cover which calls
 * leave a record, how typed values become text, and that the shared map carries nothing from one
 * record to the next. Each test fills the map or list first, builds the event, and then compares
 * the parameters with the exact JSON expected.
 */
#include "analytics/AnalyticsTool.h"

#include <gtest/gtest.h>

#include <limits>

#include "AnalyticsTestSupport.h"
#include "platform/core/Log.h"

namespace {

class AnalyticsToolTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    engine::Settings::SetValues(analytics_test::DeploymentSettings());
  }
};

TEST_F(AnalyticsToolTest, OddListOfPairsSendsNothing) {
  engine::LogCapture log;
  // Three items leave "b" without a value, and the whole event is dropped, not just the last pair.
  AnalyticsTool::Instance().EventBuild("Odd", std::vector<std::string>{"a", "1", "b"});
  EXPECT_FALSE(log.Contains("SendAnalyticsEvent"));
  EXPECT_TRUE(analytics_test::Events("TalkingData").empty());

  AnalyticsTool::Instance().EventBuild("Even", std::vector<std::string>{"a", "1", "b", "2"});
  auto events = analytics_test::Events("TalkingData");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], "Even");
  EXPECT_EQ(events[0]["params"], (nlohmann::json{{"a", "1"}, {"b", "2"}}));
}

TEST_F(AnalyticsToolTest, RecordWithoutParametersReachesTalkingDataWithAnEmptyMap) {
  AnalyticsTool::Instance().EventBuild("OPEN_BATTLE_MAIN");
  // The cast picks the map overload, since a bare nullptr does not say which one is meant. A null
  // map must end up as an empty object, the same as no parameters at all.
  AnalyticsTool::Instance().EventBuild("OPEN_BATTLE_NOTIFY", static_cast<const AnalyticsTool::Dictionary*>(nullptr));
  auto events = analytics_test::Events("TalkingData");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "OPEN_BATTLE_MAIN");
  EXPECT_EQ(events[1]["event"], "OPEN_BATTLE_NOTIFY");
  for (const auto& e : events) {
    EXPECT_TRUE(e["params"].is_object());
    EXPECT_TRUE(e["params"].empty());
  }
}

TEST_F(AnalyticsToolTest, ValuesTravelAsText) {
  auto& dic = AnalyticsTool::Instance().GetTempDic();
  dic["int"] = 42;
  // The two integer limits would lose digits if they passed through a double on their way to text.
  dic["negative"] = std::numeric_limits<long long>::min();
  dic["unsigned"] = std::numeric_limits<unsigned long long>::max();
  // This float is not exactly -0.001, and widening it to double would show extra digits. The
  // expected text is the short form.
  dic["float"] = -1 / 1000.0f;
  dic["double"] = 2.5;
  dic["yes"] = true;
  dic["no"] = false;
  dic["chars"] = "pos3_full";
  dic["text"] = std::string("中文");
  AnalyticsTool::Instance().EventBuild("Values", &dic);

  auto events = analytics_test::Events("TalkingData");
  ASSERT_EQ(events.size(), 1u);
  // Numbers arrive as strings, and booleans as "True" and "False" with a capital, unlike JSON's
  // own true and false.
  EXPECT_EQ(events[0]["params"], (nlohmann::json{
                                     {"int", "42"},
                                     {"negative", std::to_string(std::numeric_limits<long long>::min())},
                                     {"unsigned", std::to_string(std::numeric_limits<unsigned long long>::max())},
                                     {"float", "-0.001"},
                                     {"double", "2.5"},
                                     {"yes", "True"},
                                     {"no", "False"},
                                     {"chars", "pos3_full"},
                                     {"text", "中文"},
                                 }));
}

TEST_F(AnalyticsToolTest, SharedMapIsEmptiedForEveryRecord) {
  auto& first = AnalyticsTool::Instance().GetTempDic();
  first["level"] = 3;
  first["isTimeout"] = false;
  AnalyticsTool::Instance().EventBuild("GameFinish", &first);

  auto& second = AnalyticsTool::Instance().GetTempDic();
  // Asking for the map again must give it back empty. Otherwise isTimeout from the first record
  // would appear in the second, which sets only level.
  EXPECT_TRUE(second.empty());
  second["level"] = 4;
  AnalyticsTool::Instance().EventBuild("GameStart", &second);

  // A list of pairs goes through the same map: nothing of the previous record is left.
  AnalyticsTool::Instance().EventBuild("DailyGameStart", std::vector<std::string>{"level", "5"});

  auto events = analytics_test::Events("TalkingData");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["params"], (nlohmann::json{{"level", "3"}, {"isTimeout", "False"}}));
  EXPECT_EQ(events[1]["params"], (nlohmann::json{{"level", "4"}}));
  EXPECT_EQ(events[2]["params"], (nlohmann::json{{"level", "5"}}));
}

}  // namespace
