// The ads of the whole game against the simulated plugin (its own thread, placeholder ads on
// screen): the hint and the continue paid by rewarded videos, the interstitial between
// levels once ads are unlocked and its spacing, the resume interstitial after a long enough
// background, and an empty ad network.

#include <optional>
#include <string>
#include <vector>

#include "AnalyticsRecords.h"
#include "ads/AdTool.h"
#include "app/AutoPlay.h"
#include "fixtures/WholeGame.h"
#include "platform/core/Time.h"
#include "platform/native/SimulatedAdScreen.h"
#include "platform/native/SimulatedPlugin.h"
#include "play/HintButton.h"
#include "progress/GameData.h"

namespace wholegame {
namespace {

using engine::native::SimulatedPlugin;

class WholeGameAdsTest : public WholeGameTest {
protected:
  static nlohmann::json Ads(const nlohmann::json& s) { return s["sections"]["ads"]; }

  // The format of the full-screen ad the plugin has up, or "".
  static std::string FullScreenAd() {
    SimulatedPlugin* plugin = SimulatedPlugin::Active();
    if (!plugin) return "";
    for (const auto& ad : plugin->screen().State())
      if (ad.contains("closeShown")) return ad["format"].get<std::string>();
    return "";
  }
  bool WaitForAd(const std::string& format, double maxSeconds = 5) {
    return StepUntil([&](const nlohmann::json&) { return FullScreenAd() == format; }, maxSeconds);
  }
  bool WaitLoaded(const char* format, double maxSeconds = 10) {
    return StepUntil([&](const nlohmann::json& s) { return Ads(s)["loaded"][format] == true; }, maxSeconds);
  }
  // The player watches the video to its end and closes it.
  void WatchVideo() {
    SimulatedPlugin* plugin = SimulatedPlugin::Active();
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->FinishCountdown());
    ASSERT_TRUE(plugin->CloseFullScreen());
  }
  static std::size_t Hints(const std::string& source) {
    std::size_t n = 0;
    for (const auto& e : testsupport::AnalyticsEvents("TalkingData", "game_hint")) n += e["params"]["source"] == source;
    return n;
  }
  // Lets the countdown of the level in play run out; the result screen is then up.
  void LetTimeRunOut() {
    ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return OnResult(s); }, 400, 0.25)) << Dump().dump(2);
    Advance(2);  // its entry
  }
};

TEST_F(WholeGameAdsTest, TheHintWithoutAFreeHintPlaysAVideoAndThenShowsAHint) {
  ReachSecondLevel();
  GameData::Instance().SetHasFreeHint(false);
  ASSERT_TRUE(WaitLoaded("reward"));
  const std::size_t before = Hints("reward_video");
  EXPECT_EQ(RunScript("tapnode BtnHint\nframes 2\n"), "");
  ASSERT_TRUE(WaitForAd("RewardVideo")) << Dump().dump(2);
  EXPECT_TRUE(Dump()["play"]["isPause"].get<bool>()) << "the play waits for the video";
  EXPECT_TRUE(Ads(Dump())["isShowing"].get<bool>());
  Advance(1);
  EXPECT_EQ(Hints("reward_video"), before) << "nothing before the video ends";
  WatchVideo();
  ASSERT_TRUE(StepUntil([&](const nlohmann::json&) { return Hints("reward_video") == before + 1; }, 5));
  const nlohmann::json after = Dump();
  EXPECT_FALSE(after["play"]["isPause"].get<bool>()) << "the play goes on";
  EXPECT_FALSE(Ads(after)["isShowing"].get<bool>());
  // The next video is asked for once this one has closed.
  EXPECT_TRUE(WaitLoaded("reward"));
}

TEST_F(WholeGameAdsTest, TheContinueAfterAFinishedVideoGivesSixtySecondsMore) {
  ReachPlay();
  LetTimeRunOut();
  ASSERT_TRUE(WaitLoaded("reward"));
  EXPECT_EQ(RunScript("tapnode BtnAdContinueGame\nframes 2\n"), "");
  ASSERT_TRUE(WaitForAd("RewardVideo")) << Dump().dump(2);
  WatchVideo();
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return IsPlaying(s); }, 10)) << Dump().dump(2);
  const double left = Dump()["play"]["gameTime"].get<double>();
  EXPECT_GT(left, 58);
  EXPECT_LE(left, 60);
}

TEST_F(WholeGameAdsTest, AVideoForVitalityAddsOneOnceWatched) {
  // The currency bar's add button is not in this build; its call is made here as the button
  // makes it.
  ReachPlay();
  ASSERT_TRUE(WaitLoaded("reward"));
  const int vit = Dump()["player"]["vitality"].get<int>();
  bool shown = AdTool::inst().ShowVideo("btn_add", [] { GameData::Instance().AddVit(1, "btn_add", true); });
  ASSERT_TRUE(shown);
  ASSERT_TRUE(WaitForAd("RewardVideo"));
  // Closed before its end: nothing.
  ASSERT_TRUE(SimulatedPlugin::Active()->CloseFullScreen());
  Advance(1);
  EXPECT_EQ(Dump()["player"]["vitality"].get<int>(), vit);
  ASSERT_TRUE(WaitLoaded("reward"));
  ASSERT_TRUE(AdTool::inst().ShowVideo("btn_add", [] { GameData::Instance().AddVit(1, "btn_add", true); }));
  ASSERT_TRUE(WaitForAd("RewardVideo"));
  WatchVideo();
  Advance(1);
  EXPECT_EQ(Dump()["player"]["vitality"].get<int>(), vit + 1);
}

TEST_F(WholeGameAdsTest, FromLevelThreeAnInterstitialShowsBetweenLevelsNeverTwiceWithinItsSpacing) {
  app::AutoPlay bot(40, *state, kFrame);
  std::vector<double> shownAt;
  std::vector<int> levelAtShow;
  bool wasUp = false;
  int maxLevelBeforeUnlock = 0;
  for (int frame = 0; frame < 30 * 400 && bot.Tick(); ++frame) {
    app::StepHeadlessFrame(kFrame);
    const bool up = FullScreenAd() == "Interstitial";
    if (up && !wasUp) {
      shownAt.push_back(engine::Time::time());
      levelAtShow.push_back(bot.levelsDone());
    }
    wasUp = up;
    if (!AdTool::inst().IsAdUnlock()) maxLevelBeforeUnlock = bot.levelsDone();
    if (shownAt.size() >= 2) break;
  }
  ASSERT_GE(shownAt.size(), 2u) << "levels played: " << bot.levelsDone() << "; " << Dump().dump(2);
  EXPECT_EQ(maxLevelBeforeUnlock, 2) << "ads unlock with the third level";
  // The bot counts a level once its result screen is up; the interstitial comes between the
  // end of a play and its result screen, so two counted means the third level's end.
  EXPECT_EQ(levelAtShow[0], 2) << "the first one at the end of the third level";
  EXPECT_GE(shownAt[1] - shownAt[0], 180) << "the second not within 180 s of the first";
  EXPECT_GT(levelAtShow[1], levelAtShow[0] + 1) << "levels went by without one";
}

TEST_F(WholeGameAdsTest, SixSecondsInTheBackgroundShowTheResumeInterstitialThreeDoNot) {
  ReachPlay();
  AdTool::inst().UnlockAd();
  ASSERT_TRUE(WaitLoaded("interstitial"));
  EXPECT_EQ(RunScript("call app_background 3\nframes 10\n"), "");
  EXPECT_EQ(FullScreenAd(), "");
  EXPECT_EQ(RunScript("call app_background 6\nframes 2\n"), "");
  ASSERT_TRUE(WaitForAd("Interstitial")) << Dump().dump(2);
  EXPECT_TRUE(Ads(Dump())["isShowing"].get<bool>());
  ASSERT_TRUE(SimulatedPlugin::Active()->CloseFullScreen());
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return Ads(s)["isShowing"] == false; }, 5));
  // A pause that starts while an ad shows is not one that earns a resume ad.
  ASSERT_TRUE(WaitLoaded("interstitial"));
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return Ads(s)["loaded"]["reward"] == true; }, 5));
  ASSERT_TRUE(AdTool::inst().ShowVideo("x", {}));
  ASSERT_TRUE(WaitForAd("RewardVideo"));
  EXPECT_EQ(RunScript("call app_background 10\nframes 2\n"), "");
  EXPECT_EQ(FullScreenAd(), "RewardVideo");
}

class WholeGameAdsNoFillTest : public WholeGameAdsTest {
protected:
  void SetUp() override {
    WholeGameAdsTest::SetUp();
    SimulatedPlugin::Config config;
    config.fillRate = 0;
    engine::native::NativePlugin::Select(std::make_unique<SimulatedPlugin>(config, GameDataDir()));
  }
};

// Without a video the hint is sold for coins (WholeGameStarsTest); a player short of the
// price is told so, and neither a video nor a hint comes.
TEST_F(WholeGameAdsNoFillTest, WithoutFillAndWithoutCoinsTheTipShowsAndNothingIsPaid) {
  ReachSecondLevel();
  GameData::Instance().SetHasFreeHint(false);
  GameData::Instance().SetCoin(HintButton::kCoinHintPrice - 1);
  Advance(2);  // the launch's requests have all failed by now
  EXPECT_EQ(Ads(Dump())["loaded"]["reward"], false);
  const std::size_t before = Hints("reward_video");
  EXPECT_EQ(RunScript("tapnode BtnHint\nframes 2\n"), "");
  EXPECT_EQ(Dump()["tip"], HintButton::NO_COIN_TIP);
  Advance(3);
  EXPECT_EQ(FullScreenAd(), "");
  EXPECT_EQ(Hints("reward_video"), before);
  EXPECT_EQ(Hints(HintButton::COIN_HINT_SOURCE), 0u);
  EXPECT_EQ(Dump()["player"]["coins"], HintButton::kCoinHintPrice - 1);
  EXPECT_FALSE(Dump()["play"]["isPause"].get<bool>());
}

}  // namespace
}  // namespace wholegame
