// The simulated ad plugin: answers from its own thread after the load delay, the fill rate,
// and its placeholder ads on screen (close button delay, rewarded countdown, banner area).

#include <atomic>
#include <thread>

#include "PluginFixture.h"
#include "platform/io/Settings.h"
#include "platform/native/DeviceId.h"
#include "platform/native/MopubPlugin.h"
#include "platform/scene/SceneManager.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Layers.h"
#include "platform/widgets/Text.h"

namespace plugintest {
namespace {

// The two runs bracket the delay: nothing may have arrived after 0.45 s, and the answer must be
// there by 0.55 s. The three native formats share one callback name, so their answers can't be
// told apart by method.
TEST_F(PluginTest, OneLoadGetsOneAnswerFromThePluginThreadAfterTheDelay) {
  struct Case {
    AdFormat format;
    const char* method;
  };
  const Case cases[] = {{AdFormat::RewardVideo, "OnRewardAdLoad"}, {AdFormat::Interstitial, "OnInterstitialLoad"},
                        {AdFormat::Banner, "OnBannerLoad"},        {AdFormat::NativeBanner, "onNativeLoad"},
                        {AdFormat::NativeCard, "onNativeLoad"},    {AdFormat::NativeVideo, "onNativeLoad"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::native::AdFormatName(c.format));
    // Drops the answer of the previous format, so the counts below belong to this case alone.
    recorder.Clear();
    plugin->Load(c.format, "unit-7");
    Run(0.45);
    EXPECT_TRUE(recorder.Calls().empty());
    EXPECT_FALSE(plugin->IsLoaded(c.format, "unit-7"));
    Run(0.1);
    auto calls = recorder.Calls();
    // Stops the test here on a wrong count, because the next lines index the first call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, c.method);
    EXPECT_EQ(calls[0].payload, nlohmann::json({{"unitId", "unit-7"}}));
    EXPECT_NE(calls[0].thread, mainThread);
    EXPECT_TRUE(plugin->IsLoaded(c.format, "unit-7"));
    Run(1);
    EXPECT_EQ(recorder.Calls().size(), 1u);  // nothing more for that one load
  }
}

// Two loads of the same key are not merged: each gets its own answer.
TEST_F(PluginTest, EveryLoadIsAnsweredAndFillZeroFails) {
  plugin->Load(AdFormat::Interstitial, "a");
  plugin->Load(AdFormat::Interstitial, "a");
  Run(0.6);
  EXPECT_EQ(recorder.Methods(), (std::vector<std::string>{"OnInterstitialLoad", "OnInterstitialLoad"}));

  recorder.Clear();
  // With a fill rate of 0 no load can succeed. The shorter delay of 0.2 s also applies to the next
  // load, which is answered within the 0.3 s run.
  plugin->SetConfig({.fillRate = 0, .loadSeconds = 0.2});
  plugin->Load(AdFormat::RewardVideo, "r");
  Run(0.3);
  auto calls = recorder.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "OnRewardAdFail");
  EXPECT_EQ(calls[0].payload.at("unitId"), "r");
  // The wording of the message is left open; it only has to be present and not empty.
  EXPECT_FALSE(calls[0].payload.at("errorMsg").get<std::string>().empty());
  EXPECT_FALSE(plugin->IsLoaded(AdFormat::RewardVideo, "r"));
}

TEST_F(PluginTest, ShowOfAnAdNotLoadedShowsNothing) {
  plugin->Show(AdFormat::Interstitial, "i", "");
  // The layout is well formed, so the missing load is the only reason for the banner to stay away.
  // Such a call is silent: not even a failure is called back.
  plugin->Show(AdFormat::Banner, "b", R"({"posX":"0","posY":"0","sizeX":"100","sizeY":"50"})");
  Run(1);
  EXPECT_EQ(Shown(AdFormat::Interstitial, "i"), nullptr);
  EXPECT_EQ(Shown(AdFormat::Banner, "b"), nullptr);
  EXPECT_TRUE(plugin->State().at("shown").empty());
  EXPECT_TRUE(recorder.Calls().empty());
}

TEST_F(PluginTest, InterstitialShowsItsCloseButtonAfterTwoSecondsAndClosesOnIt) {
  LoadNow(AdFormat::Interstitial, "i");
  recorder.Clear();
  plugin->Show(AdFormat::Interstitial, "i", "");
  Frames(3);
  engine::Node* ad = Shown(AdFormat::Interstitial, "i");
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(recorder.Methods(), std::vector<std::string>{"OnInterstitialImpression"});
  EXPECT_FALSE(plugin->IsLoaded(AdFormat::Interstitial, "i"));  // a shown ad is used up
  engine::Node* close = ad->Find("Close");
  ASSERT_NE(close, nullptr);
  // The button node exists from the start but is inactive; the two checks, 1.8 s and 2.1 s after
  // the first frames, lie on either side of the two seconds.
  Run(1.8);
  EXPECT_FALSE(close->activeInHierarchy());
  Run(0.3);
  EXPECT_TRUE(close->activeInHierarchy());

  Tap(close);
  // Gives the close time to remove the ad and to reach the recorder from the plugin's thread.
  Frames(2);
  EXPECT_EQ(Shown(AdFormat::Interstitial, "i"), nullptr);
  EXPECT_EQ(recorder.Methods(), (std::vector<std::string>{"OnInterstitialImpression", "OnInterstitialClose"}));
  for (const auto& c : recorder.Calls()) EXPECT_NE(c.thread, mainThread);
}

// The countdown starts at 15, so closing after 5 s falls short of it and closing after 15.2 s is
// just past it. Both cases report the close; only the isRewarded value differs.
TEST_F(PluginTest, RewardedVideoRewardsOnlyAfterItsCountdown) {
  struct Case {
    double watched;  // seconds before the close button is tapped
    const char* isRewarded;
  };
  for (const Case& c : {Case{5, "false"}, Case{15.2, "true"}}) {
    SCOPED_TRACE(c.watched);
    LoadNow(AdFormat::RewardVideo, "r");
    recorder.Clear();
    plugin->Show(AdFormat::RewardVideo, "r", "");
    Frames(3);
    engine::Node* ad = Shown(AdFormat::RewardVideo, "r");
    ASSERT_NE(ad, nullptr);
    auto* title = ad->Find("Title")->GetComponent<engine::Text>();
    EXPECT_EQ(title->text(), "广告 · 激励视频 15");
    Run(c.watched);
    engine::Node* close = ad->Find("Close");
    EXPECT_TRUE(close->activeInHierarchy());  // a video may be left at any time
    Tap(close);
    Frames(2);
    auto calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "OnRewardAdImpression");
    EXPECT_EQ(calls[1].method, "OnRewardAdClose");
    // The payload carries isRewarded as the text "true" or "false", not as a JSON boolean.
    EXPECT_EQ(calls[1].payload, nlohmann::json({{"unitId", "r"}, {"isRewarded", c.isRewarded}}));
    EXPECT_EQ(Shown(AdFormat::RewardVideo, "r"), nullptr);
  }
}

TEST_F(PluginTest, CountdownTextCountsDownAndFinishingItRewards) {
  LoadNow(AdFormat::RewardVideo, "r");
  plugin->Show(AdFormat::RewardVideo, "r", "");
  Frames(3);
  Run(4.5);
  engine::Node* ad = Shown(AdFormat::RewardVideo, "r");
  ASSERT_NE(ad, nullptr);
  // The seconds left are rounded up: after 4.5 s about 10.5 remain, and the title reads 11.
  EXPECT_EQ(ad->Find("Title")->GetComponent<engine::Text>()->text(), "广告 · 激励视频 11");
  EXPECT_TRUE(plugin->FinishCountdown());
  // The reward is already recorded while the ad is still on screen, here as a real boolean; the
  // close callback below reports it as text.
  EXPECT_EQ(plugin->State().at("shown").at(0).at("rewarded"), true);
  recorder.Clear();
  EXPECT_TRUE(plugin->CloseFullScreen());
  Frames(2);
  auto calls = recorder.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].payload.at("isRewarded"), "true");
  // The first close took away the only full-screen ad, so there is nothing left to close.
  EXPECT_FALSE(plugin->CloseFullScreen());
}

TEST_F(PluginTest, BannerSitsInTheGivenRectangleAndHideRemovesIt) {
  LoadNow(AdFormat::Banner, "b");
  recorder.Clear();
  plugin->Show(AdFormat::Banner, "b", R"({"posX":"40","posY":"100","sizeX":"1000","sizeY":"150"})");
  Frames(3);
  engine::Node* ad = Shown(AdFormat::Banner, "b");
  ASSERT_NE(ad, nullptr);
  // Brings the layout up to date before the corners are read.
  engine::Canvas::ForceUpdateCanvases();
  engine::Vector2 corners[4];
  ad->rect().GetWorldCorners(corners);
  // Top-left origin on a 1920-pixel-high screen: y from 100 to 250 is 1670..1820 upwards.
  EXPECT_NEAR(corners[0].x, 40, 0.01);
  // Corner 0 is the bottom left and corner 2 the top right, so the right edge is 40 + 1000 = 1040.
  EXPECT_NEAR(corners[0].y, 1670, 0.01);
  EXPECT_NEAR(corners[2].x, 1040, 0.01);
  EXPECT_NEAR(corners[2].y, 1820, 0.01);
  EXPECT_EQ(recorder.Methods(), std::vector<std::string>{"OnBannerImpression"});

  // Goes through the static wrapper instead of the plugin pointer; both reach the same selected
  // plugin. Hiding a banner is reported as a close.
  engine::native::mopub::BannerAD::Hide("b");
  Frames(3);
  EXPECT_EQ(Shown(AdFormat::Banner, "b"), nullptr);
  EXPECT_EQ(recorder.Methods(), (std::vector<std::string>{"OnBannerImpression", "OnBannerClose"}));
}

TEST_F(PluginTest, TapOnAnAdIsAClick) {
  LoadNow(AdFormat::NativeCard, "AD_UNIT_NATIVE_CARD");
  recorder.Clear();
  engine::native::mopub::NativeCardAd::Show("AD_UNIT_NATIVE_CARD",
                                            R"({"posX":"90","posY":"600","sizeX":"900","sizeY":"500"})");
  Frames(3);
  Tap(Shown(AdFormat::NativeCard, "AD_UNIT_NATIVE_CARD"));
  Frames(1);  // what happens in a frame is called back by the next frame's start
  EXPECT_EQ(recorder.Methods(), (std::vector<std::string>{"onNativeImpression", "onNativeClick"}));
  engine::native::mopub::AdManager::HideNativeCard("AD_UNIT_NATIVE_CARD");
  Frames(3);
  EXPECT_EQ(recorder.Calls().back().method, "onNativeClose");
}

TEST_F(PluginTest, NativeVideoKeyCarriesItsLayoutType) {
  LoadNow(AdFormat::NativeVideo, "");
  recorder.Clear();
  // The text before the bar is the key the ad was loaded under, and it alone comes back as unitId;
  // the layout type after the bar is not part of it.
  engine::native::mopub::NativeVideoAd::Show("|type1");
  Frames(3);
  ASSERT_NE(Shown(AdFormat::NativeVideo, ""), nullptr);
  ASSERT_EQ(recorder.Calls().size(), 1u);
  EXPECT_EQ(recorder.Calls()[0].payload.at("unitId"), "");
}

// Each value must be text holding a whole number, and the sizes must not be zero. The cases
// include an array instead of an object, a missing sizeY, posX as a bare number, a fraction and a
// zero width.
TEST_F(PluginTest, BannerWithABadLayoutIsNotShown) {
  for (const char* layout : {"", "[]", R"({"posX":"1","posY":"2","sizeX":"3"})", R"({"posX":1,"posY":"2","sizeX":"3","sizeY":"4"})",
                             R"({"posX":"1.5","posY":"2","sizeX":"3","sizeY":"4"})", R"({"posX":"1","posY":"2","sizeX":"0","sizeY":"4"})"}) {
    SCOPED_TRACE(layout);
    // The ad is loaded each time, so only the layout can keep it off the screen.
    LoadNow(AdFormat::Banner, "b");
    recorder.Clear();
    plugin->Show(AdFormat::Banner, "b", layout);
    Frames(3);
    EXPECT_EQ(Shown(AdFormat::Banner, "b"), nullptr);
    EXPECT_TRUE(recorder.Calls().empty());
  }
}

TEST_F(PluginTest, AdsDrawAboveEverythingAndStayAcrossScenes) {
  engine::SortingLayer::Add("UI");
  LoadNow(AdFormat::Interstitial, "i");
  plugin->Show(AdFormat::Interstitial, "i", "");
  Frames(3);
  engine::Node* root = plugin->screen().Root();
  ASSERT_NE(root, nullptr);
  auto* canvas = root->GetComponent<engine::Canvas>();
  EXPECT_EQ(canvas->sortingLayerName(), "UI");
  EXPECT_EQ(canvas->sortingOrder(), engine::native::SimulatedAdScreen::kSortingOrder);
  // Compares addresses: the root must live in that very scene, which is what keeps it through a
  // scene change. The test itself changes no scene.
  EXPECT_EQ(root->scene(), &engine::SceneManager::DontDestroyOnLoadScene());
}

// Four threads with 25 loads each, every thread on its own key, must yield exactly 100 answers
// while IsLoaded is being polled at the same time.
TEST_F(PluginTest, CallsFromManyThreadsAreAllAnswered) {
  plugin->SetConfig({.fillRate = 1, .loadSeconds = 0.05});
  std::atomic<bool> stop{false};
  std::atomic<int> asked{0};
  std::vector<std::thread> callers;
  // The index is captured by value because the loop changes it; the rest is captured by reference
  // and outlives the threads, which are joined below.
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&, t] {
      const std::string key = "k" + std::to_string(t);
      for (int i = 0; i < 25; ++i) {
        engine::native::mopub::InterstitialAD::Load(key);
        ++asked;
      }
      // Keeps asking while the answers arrive.
      while (!stop) (void)engine::native::mopub::InterstitialAD::IsLoaded(key);
    });
  // The limit of 600 frames ends the wait if an answer is lost, and the count check below then
  // fails instead of the test hanging.
  for (int frame = 0; frame < 600 && recorder.Calls().size() < 100; ++frame) Frames(1);
  // Has to come before the joins, since the callers poll until they see it. No ASSERT may stand
  // between start and join: an early return would destroy running threads and end the process.
  stop = true;
  for (auto& c : callers) c.join();
  EXPECT_EQ(asked, 100);
  // Leaves time for surplus answers to show up before the final count.
  Run(0.1);
  EXPECT_EQ(recorder.Calls().size(), 100u);
  for (int t = 0; t < 4; ++t) EXPECT_TRUE(plugin->IsLoaded(AdFormat::Interstitial, "k" + std::to_string(t)));
}

TEST_F(PluginTest, TheSettingChoosesThePlugin) {
  struct Case {
    const char* setting;  // nullptr: not set
    bool simulated;
  };
  for (const Case& c : {Case{nullptr, true}, Case{"simulated", true}, Case{"none", false}, Case{"default", false},
                        Case{"jni", false}}) {
    SCOPED_TRACE(c.setting ? c.setting : "(unset)");
    // Drops the plugin chosen in SetUp or by the previous case, so that the setting decides anew.
    // The fixture's plugin pointer is not used in this test for that reason.
    engine::native::NativePlugin::Reset();
    engine::Settings::SetValues(c.setting ? nlohmann::json{{"adPlugin", c.setting}} : nlohmann::json::object());
    EXPECT_EQ(SimulatedPlugin::Active() != nullptr, c.simulated);
    if (c.simulated) continue;
    recorder.Clear();
    engine::native::mopub::RewardVideoAD::Load("r");  // a plugin without ads fails every load
    // Read without running any frames: the failure has already been called back when Load returns.
    auto calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "OnRewardAdFail");
    EXPECT_FALSE(engine::native::mopub::RewardVideoAD::IsLoaded("r"));
    // Even a plugin without ads hands out a valid device id.
    EXPECT_TRUE(engine::native::DeviceId::IsWellFormed(engine::native::NativePlugin::Current().GetDeviceId()));
  }
}

}  // namespace
}  // namespace plugintest
