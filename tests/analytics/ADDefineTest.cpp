/*
 * Checks that the ad and analytics ids are read from the settings and that the shipped settings
 * file holds usable values. One table ties each accessor to its settings key and to a pattern. The
 * first test sets values in memory and compares each accessor with its key; the second loads the
 * real file and matches the patterns. Both rely on the accessors reading the settings at each
 * call, since the values change between reads.
 */
#include "ads/ADDefine.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

#include "AnalyticsTestSupport.h"

namespace {

// A row of the table: name is for failure messages, and read is called anew for each check.
struct Accessor {
  const char* name;
  std::function<std::string()> read;
  const char* key;
  const char* shape;  // the documented form of the deployment value
};

// The normal and the resume interstitial share the key "adUnitInterstitial", so they have the same
// id in any deployment.
std::vector<Accessor> Accessors() {
  return {
      {"AD_APPKEY", ADDefine::AD_APPKEY, "adAppKey", "[0-9a-f]{32}"},
      {"AD_APPID", ADDefine::AD_APPID, "adAppId", ".{14}"},
      {"AD_UNIT_INT_NORMAL", ADDefine::AD_UNIT_INT_NORMAL, "adUnitInterstitial", ".{14}"},
      {"AD_UNIT_INT_RESUME", ADDefine::AD_UNIT_INT_RESUME, "adUnitInterstitial", ".{14}"},
      {"AD_UNIT_REWARD", ADDefine::AD_UNIT_REWARD, "adUnitReward", ".{14}"},
      {"AD_UNIT_BANNER", ADDefine::AD_UNIT_BANNER, "adUnitBanner", ".{14}"},
      {"AD_UNIT_SPLASH", ADDefine::AD_UNIT_SPLASH, "adUnitSplash", ".{14}"},
      {"TKDATA_APPID", ADDefine::TKDATA_APPID, "tkDataAppId", "[0-9A-F]{32}"},
      {"REYUN_APPKEY", ADDefine::REYUN_APPKEY, "reyunAppKey", "[0-9a-f]{32}"},
      {"UMENG_APPKEY", ADDefine::UMENG_APPKEY, "umengAppKey", "[0-9a-f]{24}"},
  };
}

class AnalyticsADDefineTest : public testsupport::HostTest {};

TEST_F(AnalyticsADDefineTest, DeploymentValuesComeFromTheSettings) {
  auto settings = analytics_test::DeploymentSettings();
  engine::Settings::SetValues(settings);
  for (const auto& a : Accessors()) {
    SCOPED_TRACE(a.name);
    EXPECT_EQ(a.read(), settings[a.key].get<std::string>());
  }
  // SetValues replaces the whole set rather than adding to it. Both interstitials follow the new
  // id, and the reward unit, no longer present, reads as an empty string.
  engine::Settings::SetValues({{"adUnitInterstitial", "b9999999999999"}});
  EXPECT_EQ(ADDefine::AD_UNIT_INT_NORMAL(), "b9999999999999");
  EXPECT_EQ(ADDefine::AD_UNIT_INT_RESUME(), "b9999999999999");
  EXPECT_EQ(ADDefine::AD_UNIT_REWARD(), "");
}

TEST_F(AnalyticsADDefineTest, ShippedSettingsHoldEveryValueInItsShape) {
  // Drops values set in memory, so that what follows comes from the shipped file.
  engine::Settings::Reset();
  engine::Settings::SetFile(testsupport::SourcePath("assets/settings.json"));
  for (const auto& a : Accessors()) {
    SCOPED_TRACE(a.name);
    // regex_match needs the whole value to fit, so an empty, shortened or padded id fails.
    EXPECT_TRUE(std::regex_match(a.read(), std::regex(a.shape))) << a.read();
  }
  // The kind of ad is told from the placement id, so the ids must differ.
  std::set<std::string> ids = {ADDefine::AD_UNIT_INT_NORMAL(), ADDefine::AD_UNIT_REWARD(), ADDefine::AD_UNIT_BANNER(),
                               ADDefine::AD_UNIT_SPLASH()};
  // The set merges equal ids, so four entries mean that no two are alike. The resume interstitial
  // is left out because it shares its id with the normal one.
  EXPECT_EQ(ids.size(), 4u);
}

}  // namespace
