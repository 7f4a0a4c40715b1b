// The simulated plugin's script commands and state section.

#include "../platform/native/PluginFixture.h"
#include "ads/AdSimCommands.h"
#include "util/Automation.h"

namespace {

using plugintest::AdFormat;

// Runs the "adsim" commands against the simulated plugin of the base fixture. The registrations of
// commands and sections are cleared before and after each test, so that nothing registered
// elsewhere answers here.
class PluginSimCommandsTest : public plugintest::PluginTest {
protected:
  void SetUp() override {
    PluginTest::SetUp();
    automation::Clear();
    RegisterAdSimCommands();
  }
  void TearDown() override {
    automation::Clear();
    PluginTest::TearDown();
  }
  static std::string Call(std::vector<std::string> words) { return automation::RunCommand("adsim", words); }
  // A missing "adsim" section fails the test here, because at() throws.
  nlohmann::json Section() { return automation::StateSections().at("adsim"); }
};

TEST_F(PluginSimCommandsTest, SettingsChangeTheNextLoadsAndShows) {
  EXPECT_EQ(Call({"fill", "0"}), "");
  EXPECT_EQ(Call({"load", "0.2"}), "");
  EXPECT_EQ(Call({"close-delay", "0"}), "");
  EXPECT_EQ(Call({"reward", "3"}), "");
  auto config = plugin->config();
  EXPECT_EQ(config.fillRate, 0);
  EXPECT_EQ(config.loadSeconds, 0.2);
  EXPECT_EQ(config.closeSeconds, 0);
  EXPECT_EQ(config.rewardSeconds, 3);
  // With a fill rate of 0 the load has to fail, and it does so after the 0.2 s just set, so 0.25 s
  // is enough for its one callback.
  plugin->Load(AdFormat::Interstitial, "i");
  Run(0.25);
  EXPECT_EQ(recorder.Methods(), std::vector<std::string>{"OnInterstitialFail"});
}

TEST_F(PluginSimCommandsTest, BadWordsAreRefusedWithAReason) {
  // "1.5" and "-1" lie outside the fill range, "1s" has a number followed by more text, and "nan"
  // would pass a plain floating-point parse.
  for (std::vector<std::string> words : std::vector<std::vector<std::string>>{
           {}, {"fill"}, {"fill", "1.5"}, {"fill", "-1"}, {"load", "soon"}, {"load", "1s"}, {"reward", "nan"},
           {"close", "now"}, {"dance"}}) {
    EXPECT_NE(Call(words), "") << ::testing::PrintToString(words);
  }
  // The refused 1.5 and -1 left the fill rate as it was.
  EXPECT_EQ(plugin->config().fillRate, 1);
  EXPECT_NE(Call({"close"}), "");   // nothing on screen
  EXPECT_NE(Call({"finish"}), "");  // no video counting down
}

TEST_F(PluginSimCommandsTest, FinishAndCloseEndARewardedVideoWithItsReward) {
  LoadNow(AdFormat::RewardVideo, "r");
  auto section = Section();
  ASSERT_EQ(section.at("loaded").size(), 1u);
  EXPECT_EQ(section.at("loaded")[0], nlohmann::json({{"format", "RewardVideo"}, {"key", "r"}}));
  plugin->Show(AdFormat::RewardVideo, "r", "");
  Frames(3);
  section = Section();
  EXPECT_TRUE(section.at("loaded").empty());
  ASSERT_EQ(section.at("shown").size(), 1u);
  EXPECT_EQ(section.at("shown")[0].at("countdown"), 15);
  // The order matters: finish ends the countdown from 15, and the close after it then counts as
  // watched. The payload carries the string "true", not a JSON boolean.
  EXPECT_EQ(Call({"finish"}), "");
  EXPECT_EQ(Call({"close"}), "");
  Frames(2);
  EXPECT_TRUE(Section().at("shown").empty());
  EXPECT_EQ(recorder.Calls().back().payload.at("isRewarded"), "true");
}

TEST_F(PluginSimCommandsTest, AnotherPluginIsNamedAndCommandsSaySo) {
  // The plugin is looked up when a command runs, so selecting another one after the registration
  // is enough to get this refusal.
  engine::native::NativePlugin::Select(engine::native::MakeNoAdPlugin());
  EXPECT_EQ(Call({"close"}), "the simulated ad plugin is not in use");
  EXPECT_TRUE(Section().contains("plugin"));
}

}  // namespace
