/*
 * Follows ad events from the analytics tool to the TalkingData record and checks the suffix their
 * names gain from the "adunit" parameter. The suffix depends on both the event name and the
 * placement, and the parameters themselves are recorded unchanged. Placement ids come partly from
 * the deployment settings, so the fixture installs those before each test, and one test clears
 * them again.
 */
#include "analytics/TKDataSDK.h"

#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"
#include "ads/ADDefine.h"
#include "analytics/AnalyticsTool.h"
#include "platform/core/Log.h"

namespace {

class AnalyticsTKDataTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    engine::Settings::SetValues(analytics_test::DeploymentSettings());
  }
};

struct SuffixCase {
  std::string adUnit;
  const char* suffix;
};

TEST_F(AnalyticsTKDataTest, AdRecordsCarryTheKindOfAdInTheirName) {
  // Several placements can share a suffix: normal and resume interstitials both give INT_NORMAL.
  // Full-screen native, splash and unknown ids all give NONE, which is still appended to the name.
  const std::vector<SuffixCase> cases = {
      {ADDefine::AD_UNIT_INT_NORMAL(), "INT_NORMAL"},
      {ADDefine::AD_UNIT_INT_RESUME(), "INT_NORMAL"},
      {ADDefine::AD_UNIT_REWARD(), "REWARD"},
      {ADDefine::AD_UNIT_NATIVE_BANNER, "NATIVE_BANNER"},
      {ADDefine::AD_UNIT_NATIVE_CARD, "NATIVE_BIGCARD"},
      {ADDefine::AD_UNIT_BANNER(), "BANNER"},
      {ADDefine::AD_UNIT_NATIVE_FULL, "NONE"},
      {ADDefine::AD_UNIT_SPLASH(), "NONE"},
      {"b0000000000000", "NONE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("adunit '" + c.adUnit + "'");
    AnalyticsTool::Instance().EventBuild("AD_Click", {"adunit", c.adUnit, "source", "Home"});
    auto events = analytics_test::Events("TalkingData");
    ASSERT_FALSE(events.empty());
    // The suffix follows without a separator, so a banner click becomes "AD_ClickBANNER". The last
    // event is the one to check, because records of earlier cases stay in the file.
    EXPECT_EQ(events.back()["event"], std::string("AD_Click") + c.suffix);
    EXPECT_EQ(events.back()["label"], std::string("AD_Click") + c.suffix);
    EXPECT_EQ(events.back()["params"], (nlohmann::json{{"adunit", c.adUnit}, {"source", "Home"}}));
  }
}

TEST_F(AnalyticsTKDataTest, OnlyAdRecordsWithAPlacementGetASuffix) {
  struct Case {
    const char* name;
    std::vector<std::string> pairs;
    const char* recorded;
  };
  const std::string banner = ADDefine::AD_UNIT_BANNER();
  // A suffix needs both conditions: "AD_" in the name and an "adunit" among the pairs. Each of the
  // first two cases lacks one of them.
  const std::vector<Case> cases = {
      {"AD_Show", {"source", "Home"}, "AD_Show"},                // no "adunit"
      {"GameStart", {"adunit", banner}, "GameStart"},           // not an ad record
      {"RED_AD_Show", {"adunit", banner}, "RED_AD_ShowBANNER"},  // "AD_" anywhere in the name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnalyticsTool::Instance().EventBuild(c.name, c.pairs);
    auto events = analytics_test::Events("TalkingData");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], c.recorded);
  }
}

TEST_F(AnalyticsTKDataTest, EmptyPlacementIsNoneEvenWhenThePlacementIdsAreNotSet) {
  // With no ids configured, an empty placement must not be taken for an ad whose id is missing.
  // The native card is still recognised, as its id does not depend on the settings.
  engine::Settings::SetValues(nlohmann::json::object());
  EXPECT_EQ(TKDataSDK::GetAdType(""), "NONE");
  EXPECT_EQ(TKDataSDK::GetAdType("AD_UNIT_NATIVE_CARD"), "NATIVE_BIGCARD");
}

TEST_F(AnalyticsTKDataTest, LogsTheNameAsSentBeforeTheSuffix) {
  engine::LogCapture log;
  AnalyticsTool::Instance().EventBuild("AD_Show", {"adunit", ADDefine::AD_UNIT_REWARD(), "source", "btn_add"});
  EXPECT_EQ(log.Count("TKData SendAnalyticsEvent: AD_Show"), 1u);
  // The count above would also match a line with the suffixed name, since "AD_Show" is its
  // beginning. This check rules that out.
  EXPECT_FALSE(log.Contains("AD_ShowREWARD"));
  auto events = analytics_test::Events("TalkingData");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], "AD_ShowREWARD");
}

}  // namespace
