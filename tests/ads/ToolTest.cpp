// The placement rules: the spacing of interstitials from the previous close, rewarded
// videos pausing and resuming the play and paying only when watched, the banner shown once,
// the preloads before and after the unlock, and the flows that always end.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "ManagerFixture.h"
#include "ads/AdManager.h"
#include "ads/AdTool.h"
#include "ads/UGUINativeAdUI.h"
#include "platform/scene/Node.h"
#include "ui/ContextManager.h"
#include "ui/Message.h"
#include "ui/MsgType.h"

namespace {

using adstest::AdsTest;
using adstest::Payload;

// Collects the pause and resume messages and the tips of a test in order, so that a missing,
// doubled or swapped one shows up in the comparison.
class ToolTest : public AdsTest {
protected:
  void SetUp() override {
    AdsTest::SetUp();
    // The message has to carry a MsgSubType, or any_cast throws. Each value other than GAME_PAUSE
    // is noted as "resume".
    Message::AddListener(MsgType::GAME_PLAY_STATE, [this](const std::any& v) {
      playStates.push_back(std::any_cast<MsgSubType>(v) == MsgSubType::GAME_PAUSE ? "pause" : "resume");
    });
    // Only the first hook, the one that shows a tip's text, is set; the other two stay empty.
    ContextManager::SetTipHooks({[this](const std::string& msg, double) { tips.push_back(msg); }, {}, {}});
  }
  void TearDown() override {
    // The hook captures this fixture, so it is taken out before the fixture goes.
    ContextManager::SetTipHooks({});
    AdsTest::TearDown();
  }
  // The interstitial on screen closes (the plugin's impression and close).
  void CloseInterstitial() {
    // The impression comes first, as for a real show. The two frames pass before a caller looks at
    // the result.
    MopubWrapper::inst().OnInterstitialImpression(Payload(adstest::kInt));
    MopubWrapper::inst().OnInterstitialClose(Payload(adstest::kInt));
    Frames(2);
  }
  // What the launch's preloads do before any show: each format's load (which registers its
  // controller with the bridge), answered by the fake as loaded.
  void Preload(const char* unit) {
    AdTool& ads = AdTool::inst();
    // The comparison goes through std::string because two const char* would be compared by
    // address. A unit that is neither of the two is only marked as loaded.
    if (unit == std::string(adstest::kReward)) ads.RequestReward("launch");
    else if (unit == std::string(adstest::kInt)) ads.RequestIntDefault("launch");
    fake->SetLoaded(unit, true);
  }
  std::vector<std::string> playStates;
  std::vector<std::string> tips;
};

// The spacing here lies between 179 and 181 seconds after the close. The attempt at 179 s is held
// back and does not start the count again, since the one two seconds later is shown.
TEST_F(ToolTest, ASecondInterstitialWithinTheSpacingOfThePreviousCloseClosesAtOnce) {
  AdTool& ads = AdTool::inst();
  ads.SetIsAdUnlock(true);
  Preload(adstest::kInt);
  int closes = 0;
  // The callback is what carries the game's flow on. It must run exactly once for each call,
  // whether an ad was shown or not.
  ads.ShowIntAd("pos3_full", [&] { ++closes; });
  EXPECT_EQ(fake->Count("ShowInterstitial"), 1);
  EXPECT_TRUE(ads.IsShowing());
  EXPECT_EQ(closes, 0) << "the flow goes on when the ad closes";
  Run(100);  // the spacing counts from the close, not from the show
  CloseInterstitial();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(ads.IsShowing());
  Run(179);
  ads.ShowIntAd("pos3_full", [&] { ++closes; });
  EXPECT_EQ(closes, 2) << "held back: closed at once";
  EXPECT_EQ(fake->Count("ShowInterstitial"), 1);
  Run(2);
  ads.ShowIntAd("pos3_full", [&] { ++closes; });
  EXPECT_EQ(fake->Count("ShowInterstitial"), 2);
}

// Each ShowIntAd that shows nothing still raises closes by one. Those attempts do not start the
// spacing either: the third call shows its ad although no time has passed since the second.
TEST_F(ToolTest, TheSpacingIsTheRemoteSettingAndNothingLoadedOrLockedStillEndsTheFlow) {
  // Replaces the default spacing with 60 seconds, which is why 61 seconds are enough further down.
  AdServices::SetIntAdTimeDtSource([] { return 60; });
  AdTool& ads = AdTool::inst();
  int closes = 0;
  Preload(adstest::kInt);
  ads.ShowIntAd("pos3_full", [&] { ++closes; });  // locked
  EXPECT_EQ(closes, 1);
  ads.SetIsAdUnlock(true);
  fake->SetLoaded(adstest::kInt, false);
  ads.ShowIntAd("pos3_full", [&] { ++closes; });  // nothing loaded
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(fake->Count("ShowInterstitial"), 0);
  fake->SetLoaded(adstest::kInt, true);
  ads.ShowIntAd("pos3_full", [&] { ++closes; });
  // A loaded format is not asked for again, so the fake must report the unit as gone before the
  // close for the next load to be seen.
  fake->SetLoaded(adstest::kInt, false);  // used up
  CloseInterstitial();
  // Cleared after the first show, so the last check counts only the show that follows the 61
  // seconds.
  fake->ClearCalls();
  Run(0.2);  // the close asks for the next one 0.1 s later
  EXPECT_GE(fake->Count("LoadInterstitial"), 1);
  fake->SetLoaded(adstest::kInt, true);
  Run(61);
  ads.ShowIntAd("pos3_full", [&] { ++closes; });
  EXPECT_EQ(fake->Count("ShowInterstitial"), 1);
}

// The first callback is the reward, the second the close, and the final true asks ShowVideo to
// resume the play itself. An unrewarded close runs just the second, and the resume is sent once.
TEST_F(ToolTest, AVideoClosedWithoutRewardResumesThePlayAndPaysNothing) {
  AdTool& ads = AdTool::inst();
  Preload(adstest::kReward);
  int rewards = 0, closes = 0;
  ASSERT_TRUE(ads.ShowVideo("GameHint_1", [&] { ++rewards; }, [&] { ++closes; }, {}, {}, true));
  EXPECT_EQ(playStates, std::vector<std::string>{"pause"});
  EXPECT_TRUE(ads.IsShowing());
  MopubWrapper::inst().OnRewardAdClose(R"({"unitId":"rew00000000001","isRewarded":"false"})");
  Frames(2);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(playStates, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_FALSE(ads.IsShowing());
}

// The reward has to run before the close, since the caller's close may already go on with what was
// earned. One list for both callbacks keeps their order visible.
TEST_F(ToolTest, AWatchedVideoPaysBeforeItsCloseAndTheNextVideoIsAskedFor) {
  AdTool& ads = AdTool::inst();
  Preload(adstest::kReward);
  std::vector<std::string> calls;
  ASSERT_TRUE(ads.ShowVideo("btn_add", [&] { calls.push_back("reward"); }, [&] { calls.push_back("close"); }));
  // The shown video is spent. If it still read as loaded, no next one would be requested.
  fake->SetLoaded(adstest::kReward, false);
  MopubWrapper::inst().OnRewardAdClose(R"({"unitId":"rew00000000001","isRewarded":"true"})");
  Frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close"}));
  EXPECT_EQ(playStates, std::vector<std::string>{"pause"}) << "isResume false: the caller resumes";
  // Counted after the close was handled but before the wait, so the one extra load must come from
  // the delayed request.
  const int loads = fake->Count("LoadRewardVideo");
  Run(0.2);
  EXPECT_EQ(fake->Count("LoadRewardVideo"), loads + 1);
}

// Nothing is preloaded here. ShowVideo returns false and the tip is the only effect: a pause sent
// in this case would leave the game stopped, as no close would follow.
TEST_F(ToolTest, WithoutAVideoTheWaitingTipShowsAndNoCallbackRuns) {
  int called = 0;
  auto count = [&] { ++called; };
  EXPECT_FALSE(AdTool::inst().ShowVideo("GameHint_1", count, count, count, count, true));
  EXPECT_EQ(called, 0);
  EXPECT_EQ(tips, std::vector<std::string>{AdTool::VIDEO_LOADING_TIP});
  EXPECT_TRUE(playStates.empty());
  EXPECT_FALSE(AdTool::inst().IsShowing());
}

// The same plugin callback reports a failed show and a failed load. The first failure must
// therefore use up the show's callbacks, so that a later one finds nothing left to call.
TEST_F(ToolTest, AFailureEndsTheShowOnceAndALaterFailureTouchesNothing) {
  AdTool& ads = AdTool::inst();
  Preload(adstest::kReward);
  int failed = 0, closes = 0;
  ASSERT_TRUE(ads.ShowVideo("ClickOpen", {}, [&] { ++closes; }, {}, [&] { ++failed; }, true));
  // Fails while the video counts as shown: the failure callback runs instead of the close
  // callback, and the play is resumed.
  MopubWrapper::inst().OnRewardAdFail(R"({"unitId":"rew00000000001","errorMsg":"show failed"})");
  Frames(2);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(ads.IsShowing()) << "a failed show leaves no ad on screen";
  EXPECT_EQ(playStates, (std::vector<std::string>{"pause", "resume"}));
  // The next preload fails while the player has paused the game: no resume, no second call.
  MopubWrapper::inst().OnRewardAdFail(R"({"unitId":"rew00000000001","errorMsg":"no fill"})");
  // If the callbacks were kept, failed would be 2 here and a second "resume" would start the game
  // behind the player's pause.
  Frames(2);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(playStates, (std::vector<std::string>{"pause", "resume"}));
}

// While the banner is shown a second request returns false and does not reach the plugin. Hiding
// it clears that state, so the same area can show it again.
TEST_F(ToolTest, ABannerIsShownOnceUntilItIsHidden) {
  AdTool& ads = AdTool::inst();
  ads.SetIsAdUnlock(true);
  fake->SetLoaded(adstest::kBanner, true);
  engine::Node* node = engine::Node::Create("Banner");
  auto* area = node->AddComponent<UGUINativeAdUI>();
  area->nativeAdType = NativeAdType::Banner;
  EXPECT_TRUE(ads.ShowBannerDefault(*area, "HomeView"));
  EXPECT_FALSE(ads.ShowBannerDefault(*area, "HomeView"));
  EXPECT_EQ(fake->Count("ShowBanner"), 1);
  ads.HideBannerDefault("HomeView");
  EXPECT_FALSE(ads.IsBannerShow());
  EXPECT_TRUE(ads.ShowBannerDefault(*area, "HomeView"));
}

// Before the unlock one video and one interstitial are requested. The unlock then asks for the
// banner and for both interstitials, the normal one included, because the fake has not reported it
// as loaded yet.
TEST_F(ToolTest, BeforeTheUnlockAVideoAndTheNormalInterstitialArePreloadedButNoBannerOrResumeAd) {
  AdTool& ads = AdTool::inst();
  ads.RequestDefault("launch");
  EXPECT_EQ(fake->Count("LoadRewardVideo"), 1);
  EXPECT_EQ(fake->Count("LoadInterstitial"), 1) << "the normal one only";
  EXPECT_EQ(fake->Count("LoadBanner"), 0);
  fake->ClearCalls();
  ads.UnlockAd();  // preloads with "FirstUnlock"
  EXPECT_EQ(fake->Count("LoadBanner"), 1);
  EXPECT_EQ(fake->Count("LoadInterstitial"), 2) << "normal and resume";
  EXPECT_EQ(Records("AD_Request").back().params.at("source"), "FirstUnlock");
  // Loaded formats are not asked for again.
  fake->SetLoaded(adstest::kReward, true);
  // One flag is enough for both interstitials, so neither the normal nor the resume request may
  // reach the plugin below.
  fake->SetLoaded(adstest::kInt, true);
  fake->SetLoaded(adstest::kBanner, true);
  fake->ClearCalls();
  ads.RequestDefault("ToHome");
  for (const char* op : {"LoadRewardVideo", "LoadInterstitial", "LoadBanner"}) EXPECT_EQ(fake->Count(op), 0) << op;
}

// While locked, the resume ad does nothing even with an interstitial loaded. Once unlocked it
// shows and counts as an ad on screen until its close.
TEST_F(ToolTest, TheResumeAdNeedsTheUnlockAndAskesForTheNextWhenClosed) {
  AdTool& ads = AdTool::inst();
  Preload(adstest::kInt);
  ads.ShowAppresume();
  EXPECT_EQ(fake->Count("ShowInterstitial"), 0);
  ads.SetIsAdUnlock(true);
  ads.ShowAppresume();
  EXPECT_EQ(fake->Count("ShowInterstitial"), 1);
  EXPECT_TRUE(ads.IsShowing());
  // Marked as spent before the close, because a unit that is still loaded would not be requested
  // again.
  fake->SetLoaded(adstest::kInt, false);
  fake->ClearCalls();
  CloseInterstitial();
  EXPECT_FALSE(ads.IsShowing());
  // The request is there after the two frames of the close, without the wait that the normal
  // interstitial needs.
  EXPECT_EQ(fake->Count("LoadInterstitial"), 1);
  // Two records with different sources: the request for the next ad names the close that caused
  // it, while the need for the ad shown names the return to the app.
  EXPECT_EQ(Records("AD_Request").back().params.at("source"), "ResumeAdClosed");
  EXPECT_EQ(Records("AD_Require").back().params.at("source"), "AppResume");
}

}  // namespace
