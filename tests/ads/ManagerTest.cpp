// The ad manager's controllers: the analytics record of every ad step and its load time,
// the callbacks they queue to the main thread in order, the banner that arrives after its
// hide, the watch messages of the native formats, and plugin events from another thread.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <thread>
#include <vector>

#include "ManagerFixture.h"
#include "ads/ADDefine.h"
#include "ads/AdManager.h"
#include "ads/UGUINativeAdUI.h"
#include "platform/core/Clock.h"
#include "platform/scene/Node.h"
#include "ui/Message.h"
#include "ui/MsgType.h"

namespace {

using adstest::AdsTest;
using adstest::Payload;

class ManagerTest : public AdsTest {
protected:
  // Makes a new node on each call, as wide as the 1080 pixel screen and 168 high. The returned
  // component sits on that node, which a test can move through node() before showing a banner.
  UGUINativeAdUI& BannerArea() {
    engine::Node* node = engine::Node::Create("Banner");
    node->rect().SetSizeDelta({1080, 168});
    auto* ui = node->AddComponent<UGUINativeAdUI>();
    ui->nativeAdType = NativeAdType::Banner;
    return *ui;
  }
};

struct LoadCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*load)();
  std::string unit;
};

// Times are in seconds: the -0.001 of a request is minus one millisecond, and 1500 ms of waiting
// reads "1.5".
TEST_F(ManagerTest, EveryRequestReportsLoadTimeMinusOneMillisecondAndEveryAnswerItsElapsedTime) {
  const std::vector<LoadCase> cases = {
      {"interstitial", [] { AdManager::Interstitial::inst().Load(adstest::kInt, "launch"); }, adstest::kInt},
      {"reward", [] { AdManager::Reward::inst().Load("launch"); }, adstest::kReward},
      {"banner", [] { AdManager::Banner::inst().Load("launch"); }, adstest::kBanner},
      {"native", [] { AdManager::Native::inst().Load(ADDefine::AD_UNIT_NATIVE_CARD, "launch", {}); },
       ADDefine::AD_UNIT_NATIVE_CARD},
  };
  for (const auto& c : cases) {
    // Drops the records of the earlier cases, so that exactly one request is left to check.
    records.clear();
    c.load();
    auto requests = Records("AD_Request");
    ASSERT_EQ(requests.size(), 1u) << c.name;
    EXPECT_EQ(requests[0].params,
              (AdServices::Params{{"adunit", c.unit}, {"source", "launch"}, {"loadTime", "-0.001"}, {"msg", ""}}))
        << c.name;
  }
  // Answers: elapsed time since the request, "success" or the error text.
  AdManager::Interstitial::inst().Load(adstest::kInt, "ToHome");
  // The test moves the clock only here. The reward request from the table above was made at the
  // same clock time as the interstitial one, so both answers below report 1.5.
  engine::Clock::AdvanceMilliseconds(1500);
  records.clear();
  MopubWrapper::inst().OnInterstitialLoad(Payload(adstest::kInt));
  MopubWrapper::inst().OnRewardAdFail(R"({"unitId":"rew00000000001","errorMsg":"no fill"})");
  auto answers = Records("AD_Response");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].params,
            (AdServices::Params{{"adunit", adstest::kInt}, {"source", "ToHome"}, {"loadTime", "1.5"}, {"msg", "success"}}));
  EXPECT_EQ(answers[1].params.at("msg"), "no fill");
  EXPECT_EQ(answers[1].params.at("loadTime"), "1.5");
}

// Nothing is loaded in this test, so no request exists for the unit "other": the elapsed time is
// "0" and the source is the text "null".
TEST_F(ManagerTest, ARecordWithoutSourceSaysNullAndAnAnswerWithoutRequestTookNoTime) {
  // Set by hand because this test makes no Load or Show call on the banner controller before the
  // events arrive.
  MopubWrapper::inst().SetBannerListener(&AdManager::Banner::inst());
  MopubWrapper::inst().OnBannerLoad(Payload("other"));
  MopubWrapper::inst().OnBannerClick(Payload("other"));
  auto answers = Records("AD_Response");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].params.at("loadTime"), "0");
  EXPECT_EQ(answers[0].params.at("source"), "null");
  auto clicks = Records("AD_Click");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].params, (AdServices::Params{{"adunit", "other"}, {"source", "null"}}));
}

TEST_F(ManagerTest, AVideoClosedWithoutRewardCallsOnRewardedFalseThenOnClosedOnTheMainThreadQueue) {
  std::vector<std::string> calls;
  AdManager::Reward& reward = AdManager::Reward::inst();
  reward.Load("launch");
  // The callbacks are, in order, for the reward result, the close and the impression; the fourth
  // is left empty. Their order in `calls` comes from the events, not from this list.
  reward.Show("GameHint_1", [&](bool r) { calls.push_back(r ? "reward:true" : "reward:false"); },
              [&] { calls.push_back("closed"); }, [&] { calls.push_back("shown"); }, {});
  MopubWrapper::inst().OnRewardAdImpression(Payload(adstest::kReward));
  MopubWrapper::inst().OnRewardAdClose(R"({"unitId":"rew00000000001","isRewarded":"false"})");
  // Both events were delivered on this very thread, and still no callback has run. Calling them
  // straight from the event would fail here.
  EXPECT_TRUE(calls.empty()) << "game effects wait for the main-thread queue";
  Drain();
  EXPECT_EQ(calls, (std::vector<std::string>{"shown", "reward:false", "closed"}));
  EXPECT_EQ(Records("AD_Show").size(), 1u);
  // The source is the one given to Show, not the "launch" given to Load.
  EXPECT_EQ(Records("AD_Require").at(0).params.at("source"), "GameHint_1");
}

// Covers a hide that overtakes the impression. The plugin may still put the banner on screen after
// it was told to hide it, so the controller has to hide it a second time.
TEST_F(ManagerTest, ABannerThatAppearsAfterItsHideIsClosedAtOnce) {
  int shown = 0;
  AdManager::Banner& banner = AdManager::Banner::inst();
  banner.Load("Home");
  banner.Show(BannerArea(), "Home", [&] { ++shown; }, {});
  banner.HideBanner("Home");
  // The starting point: one hide so far, from the call above. The count of 2 further down is then
  // the controller's own answer to the late impression.
  ASSERT_EQ(fake->Count("HideBanner"), 1);
  MopubWrapper::inst().OnBannerImpression(Payload(adstest::kBanner));
  Drain();
  EXPECT_EQ(fake->Count("HideBanner"), 2);
  // The late impression is not treated as a show, neither for the callback nor for analytics.
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(Records("AD_Show").empty());
  // Shown again, its impression counts.
  banner.Show(BannerArea(), "Home", [&] { ++shown; }, {});
  MopubWrapper::inst().OnBannerImpression(Payload(adstest::kBanner));
  Drain();
  // Still 2: the new Show has cancelled the earlier hide, so this impression is kept and counted
  // once.
  EXPECT_EQ(fake->Count("HideBanner"), 2);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Records("AD_Show").size(), 1u);
}

// The scene measures upwards from the bottom, the wrapper downwards from the top. An area 168 high
// centred at y = 84 covers 0 to 168 from the bottom, so its top edge lies 1920 - 168 = 1752 below
// the top of the screen. Its x runs from 540 - 540 = 0 to 1080.
TEST_F(ManagerTest, TheBannerAreaIsTheRootRectangleFromTheTopLeftInScreenPixels) {
  UGUINativeAdUI& area = BannerArea();
  area.node()->rect().SetAnchoredPosition({540, 84});  // centre pivot: the bottom 168 rows
  AdManager::Banner::inst().Show(area, "Home", {}, {});
  auto calls = fake->Calls();
  ASSERT_FALSE(calls.empty());
  // The show must be the last operation that reached the wrapper; a later one would take its place
  // here.
  const AdRect r = calls.back().rect;
  EXPECT_EQ(calls.back().op, "ShowBanner");
  EXPECT_FLOAT_EQ(r.x, 0);
  EXPECT_FLOAT_EQ(r.y, 1920 - 168);
  EXPECT_FLOAT_EQ(r.width, 1080);
  EXPECT_FLOAT_EQ(r.height, 168);
}

struct NativeWatchCase {
  const char* key;
  // How many messages the impression and the close post together: 2 or none.
  int watchMessages;
};

TEST_F(ManagerTest, NativeImpressionsAndClosesPostTheWatchMessageOnlyForTheFullScreenKey) {
  for (const NativeWatchCase c : {NativeWatchCase{"", 2}, NativeWatchCase{"AD_UNIT_NATIVE_CARD", 0},
                                  NativeWatchCase{"AD_UNIT_NATIVE_BANNER", 0}}) {
    std::vector<bool> watched;
    // The cast must name the exact type that was posted, as std::any_cast throws on any other.
    Message::AddListener(MsgType::ADS_WATCH_CHANGE, [&](const std::any& v) { watched.push_back(std::any_cast<bool>(v)); });
    AdManager::Native::inst().Load(c.key, "Level", {});
    MopubWrapper::inst().onNativeImpression(Payload(c.key));
    MopubWrapper::inst().onNativeClose(Payload(c.key));
    Drain();
    EXPECT_EQ(static_cast<int>(watched.size()), c.watchMessages) << "key \"" << c.key << "\"";
    if (c.watchMessages == 2) {
      // The impression posts true and the close posts false, in this order.
      EXPECT_EQ(watched, (std::vector<bool>{true, false}));
    }
    // The listener holds a reference to `watched`, which ends with this pass of the loop. Without
    // the clear, the next pass would call it with a dangling reference.
    Message::Clear();
  }
}

TEST_F(ManagerTest, NativeLoadAnswersReachTheLoadFinishAndAClickPostsTheAdClickMessage) {
  std::vector<std::string> finished;
  int clicks = 0;
  // Counts only clicks whose subtype is the native one, so a click message from another format
  // would leave the count at 0.
  Message::AddListener(MsgType::AD_CLICK, [&](const std::any& v) {
    if (std::any_cast<MsgSubType>(v) == MsgSubType::AD_Native) ++clicks;
  });
  // One Load, but the callback is expected for both answers below: the first one does not use it
  // up.
  AdManager::Native::inst().Load("AD_UNIT_NATIVE_CARD", "Level",
                                 [&](const std::string& key, bool ok) { finished.push_back(key + (ok ? ":ok" : ":fail")); });
  MopubWrapper::inst().onNativeLoad(Payload("AD_UNIT_NATIVE_CARD"));
  MopubWrapper::inst().onNativeFail(R"({"unitId":"AD_UNIT_NATIVE_CARD","errorMsg":"x"})");
  MopubWrapper::inst().onNativeClick(Payload("AD_UNIT_NATIVE_CARD"));
  Drain();
  EXPECT_EQ(finished, (std::vector<std::string>{"AD_UNIT_NATIVE_CARD:ok", "AD_UNIT_NATIVE_CARD:fail"}));
  EXPECT_EQ(clicks, 1);
}

// A second thread delivers events while this one drains the queue and starts loads, so both work
// on the reward controller at the same time.
TEST_F(ManagerTest, EventsFromThePluginThreadTouchNothingBeforeTheMainThreadRunsThem) {
  const std::thread::id main = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  AdManager::Reward& reward = AdManager::Reward::inst();
  reward.Load("launch");
  // Only the reward and close callbacks are set, and each notes the thread it ran on. This single
  // Show serves all the closes that follow.
  reward.Show("x", [&](bool) { ranOn.push_back(std::this_thread::get_id()); },
              [&] { ranOn.push_back(std::this_thread::get_id()); }, {}, {});
  records.clear();
  std::thread plugin([] {
    for (int i = 0; i < 50; ++i) {
      MopubWrapper::inst().OnRewardAdLoad(Payload(adstest::kReward));
      MopubWrapper::inst().OnRewardAdClose(R"({"unitId":"rew00000000001","isRewarded":"true"})");
    }
  });
  // The main thread goes on meanwhile, as a frame would.
  for (int i = 0; i < 20; ++i) {
    // One round per pass, so events are taken in small portions between loads instead of all at
    // the end.
    Drain(1);
    AdManager::Reward::inst().Load("busy");
  }
  // Join before the last drain; otherwise events could still be queued after it and the counts
  // below would vary from run to run.
  plugin.join();
  Drain();
  // 50 closes with two callbacks each give 100 entries, and 50 load answers give 50 records. A
  // lost or doubled event changes one of these counts.
  EXPECT_EQ(ranOn.size(), 100u);
  for (auto id : ranOn) EXPECT_EQ(id, main);
  EXPECT_EQ(Records("AD_Response").size(), 50u);
}

}  // namespace
