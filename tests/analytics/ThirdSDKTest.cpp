/*
 * Checks how one start call and one event call fan out to several analytics adapters, and what
 * those adapters record. ThirdSDK drives start, pause and resume, while AnalyticsTool sends the
 * events; the results are read back from the captured log and from the stored records. Settings
 * must be in place before Init, and the package id among them decides which adapters answer.
 */
#include "analytics/ThirdSDK.h"

#include <gtest/gtest.h>

#include <regex>

#include "AnalyticsTestSupport.h"
#include "ads/ADDefine.h"
#include "analytics/AnalyticsClient.h"
#include "analytics/AnalyticsTool.h"
#include "platform/core/Clock.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"

namespace {

class AnalyticsThirdSDKTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    engine::Settings::SetValues(analytics_test::DeploymentSettings());
  }

  // Keeps the adapters' lines in log order, so comparing the result checks the order of the calls
  // too. The second search is needed because "TKData Inited" does not contain "SDK".
  static std::vector<std::string> AdapterLines(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& l : log.Lines())
      if (l.text.find("SDK") != std::string::npos || l.text.find("TKData") != std::string::npos)
        out.push_back(l.text);
    return out;
  }
};

TEST_F(AnalyticsThirdSDKTest, InitAndSendVisitTheAdaptersInOrder) {
  struct Case {
    const char* packageId;
    std::vector<std::string> init;
    std::vector<std::string> send;
  };
  // The ids differ only in the final "x", yet the second expects no GDTActionSDK line at all.
  // AppsflyerSDK logs on sending but not on Init. Whole lists are compared, so an extra adapter
  // line fails as well as a missing one.
  const std::vector<Case> cases = {
      {"com.peskel.lumora.cn",
       {"GDTActionSDK SendAnalyticsEvent:START_APP", "ReYunSDK Inited", "TKData Inited"},
       {"AppsflyerSDK SendAnalyticsEvent: GameStart", "GDTActionSDK SendAnalyticsEvent:GameStart",
        "ReYunSDK SendAnalyticsEvent: GameStart", "TKData SendAnalyticsEvent: GameStart"}},
      {"com.peskel.lumora.cnx",
       {"ReYunSDK Inited", "TKData Inited"},
       {"AppsflyerSDK SendAnalyticsEvent: GameStart", "ReYunSDK SendAnalyticsEvent: GameStart",
        "TKData SendAnalyticsEvent: GameStart"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packageId);
    // Each case starts from a reset host, and its package id is set after the reset and before
    // Init, so nothing from the case before decides the adapters.
    engine::ResetHost();
    auto settings = analytics_test::DeploymentSettings();
    settings["packageId"] = c.packageId;
    engine::Settings::SetValues(settings);

    engine::LogCapture log;
    ThirdSDK::inst().Init();
    EXPECT_EQ(AdapterLines(log), c.init);
    // Drops the start-up lines, so the next comparison sees only what the event caused.
    log.Clear();
    AnalyticsTool::Instance().EventBuild("GameStart", std::vector<std::string>{"level", "1"});
    EXPECT_EQ(AdapterLines(log), c.send);
  }
}

TEST_F(AnalyticsThirdSDKTest, InitStartsTheReYunAndTalkingDataSessions) {
  ThirdSDK::inst().Init();
  auto records = analytics_test::Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["service"], "ReYun");
  EXPECT_EQ(records[0]["kind"], "session_start");
  // nlohmann::json turns a list of pairs that begin with strings into an object, so this compares
  // all parameters at once and an additional one would fail.
  EXPECT_EQ(records[0]["params"], (nlohmann::json{{"appId", ADDefine::REYUN_APPKEY()}, {"channel", "Release"}}));
  EXPECT_EQ(records[1]["service"], "TalkingData");
  EXPECT_EQ(records[1]["kind"], "session_start");
  EXPECT_EQ(records[1]["params"], (nlohmann::json{{"appId", ADDefine::TKDATA_APPID()}, {"channel", "guoneibao"}}));
  EXPECT_NE(records[0]["session"], records[1]["session"]);
}

TEST_F(AnalyticsThirdSDKTest, ReYunRegistersOnLevelFinishOnly) {
  ThirdSDK::inst().Init();
  Frames(3);
  AnalyticsTool::Instance().EventBuild("GameFinish", std::vector<std::string>{"level", "2"});
  // The account id is the time of registration in milliseconds. No frame may run between this
  // reading and Level_Finish, or the two could differ.
  std::string now = std::to_string(engine::Clock::UtcNowMilliseconds());
  AnalyticsTool::Instance().EventBuild("Level_Finish");

  std::vector<nlohmann::json> reyun;
  for (auto& r : analytics_test::Records())
    if (r["service"] == "ReYun") reyun.push_back(r);
  ASSERT_EQ(reyun.size(), 2u);  // the session start and one registration
  EXPECT_EQ(reyun[1]["kind"], "register");
  EXPECT_EQ(reyun[1]["params"], (nlohmann::json{{"accountId", now}}));
  EXPECT_EQ(reyun[1]["session"], reyun[0]["session"]);
}

TEST_F(AnalyticsThirdSDKTest, PauseEndsAndResumeStartsTheTalkingDataSession) {
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  engine::LogCapture log;
  ThirdSDK::inst().Init();
  AnalyticsTool::Instance().EventBuild("A");
  // Frames move the clock on. Without those between pause and resume, the session end would not be
  // earlier than resumedAt.
  Frames(10);
  ThirdSDK::inst().OnPause();
  AnalyticsTool::Instance().EventBuild("B");
  Frames(10);
  ThirdSDK::inst().OnResume();
  std::int64_t resumedAt = engine::Clock::UtcNowMilliseconds();
  AnalyticsTool::Instance().EventBuild("C");

  std::vector<nlohmann::json> td;
  for (auto& r : analytics_test::Records())
    if (r["service"] == "TalkingData") td.push_back(r);
  std::vector<std::string> kinds;
  // Joins kind and event name; session records have an empty event, hence "session_start:" with
  // nothing after the colon.
  for (auto& r : td) kinds.push_back(r["kind"].get<std::string>() + ":" + r["event"].get<std::string>());
  EXPECT_EQ(kinds, (std::vector<std::string>{"session_start:", "event:A", "session_end:", "event:B", "session_start:",
                                             "event:C"}));
  ASSERT_EQ(td.size(), 6u);
  std::string first = td[0]["session"], second = td[4]["session"];
  EXPECT_TRUE(std::regex_match(first, uuid)) << first;
  EXPECT_TRUE(std::regex_match(second, uuid)) << second;
  EXPECT_NE(first, second);
  EXPECT_EQ(td[1]["session"], first);
  EXPECT_EQ(td[2]["session"], first);
  // An event sent while paused is still recorded, but belongs to no session.
  EXPECT_EQ(td[3]["session"], "");
  EXPECT_EQ(td[5]["session"], second);
  EXPECT_EQ(td[4]["timeMs"], resumedAt);
  EXPECT_LT(td[2]["timeMs"].get<std::int64_t>(), resumedAt);
  // Once from Init and once from OnResume.
  EXPECT_EQ(log.Count("TKData Inited"), 2u);
  // The ReYun session is not touched by pause and resume.
  EXPECT_EQ(AnalyticsClient::Instance().SessionId("ReYun"), analytics_test::Records()[0]["session"]);
}

TEST_F(AnalyticsThirdSDKTest, LevelCompleteAdCallsOnCloseAtOnceWithoutAnAd) {
  engine::LogCapture log;
  int closed = 0, shown = 0;
  // The first callback is for closing, the second for showing. With no ad to show, the first runs
  // before the call returns, so the caller's flow goes on, and the second does not run.
  ThirdSDK::inst().TipLevelCompleteShowAd(7, 1, "pos3_full", [&] { ++closed; }, [&] { ++shown; });
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(log.Contains("Int Show"));
  // Further frames would reveal a late second call of either callback.
  Frames(5);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(shown, 0);
}

}  // namespace
