// The bridge's router: native operations by key, the plugin's JSON callbacks to the
// listeners (an unknown unit still reaches the native listener; the first native listener
// stays), the receiver by handler name, the offline wrapper, and listener slots read on
// the plugin's thread while the main thread changes them.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ManagerFixture.h"
#include "ads/AdManager.h"
#include "ads/DefaultWrapper.h"
#include "platform/native/NativeReceivers.h"
#include "util/Singleton.h"

namespace {

using adstest::AdsTest;
using adstest::Payload;

// Writes each callback down as its event, unit and error in one string, so that a test compares
// content and order with a single list.
class RecordingNative : public NativeAdListener {
public:
  void OnNativeLoad(const std::string& u) override { events.push_back("load " + u); }
  void OnNativeFail(const std::string& u, const std::string& e) override { events.push_back("fail " + u + " " + e); }
  void OnNativeImpression(const std::string& u) override { events.push_back("impression " + u); }
  void OnNativeClick(const std::string& u) override { events.push_back("click " + u); }
  void OnNativeClose(const std::string& u) override { events.push_back("close " + u); }
  std::vector<std::string> events;
};

// Does the same for rewarded videos and also counts the closes. The count is atomic because in the
// threaded test the plugin's thread raises it while the main thread reads it; that test leaves the
// plain vector alone.
class RecordingReward : public RewardAdListener {
public:
  void OnRewardAdLoad(const std::string& u) override { events.push_back("load " + u); }
  void OnRewardAdFail(const std::string& u, const std::string& e) override { events.push_back("fail " + u + " " + e); }
  void OnRewardAdImpression(const std::string& u) override { events.push_back("impression " + u); }
  void OnRewardAdClick(const std::string& u) override { events.push_back("click " + u); }
  void OnRewardAdClose(const std::string& u, bool r) override {
    events.push_back("close " + u + (r ? " rewarded" : " unrewarded"));
    ++closes;
  }
  std::vector<std::string> events;
  std::atomic<int> closes{0};
};

using RouterTest = AdsTest;

// A unit key and the three plugin operations that its load, show and hide must turn into.
struct RouteCase {
  const char* key;
  const char* load;
  const char* show;
  const char* hide;
};

// Each key is taken through load, show and hide, and the calls must reach the plugin in that
// order. The empty key stands for the full format.
TEST_F(RouterTest, NativeOperationsGoToTheFormatOfTheirKey) {
  const std::vector<RouteCase> cases = {
      {"", "LoadNativeFull", "ShowNativeFull", "HideNativeFull"},
      {"AD_UNIT_NATIVE_BANNER", "LoadNativeBanner", "ShowNativeBanner", "HideNativeBanner"},
      {"AD_UNIT_NATIVE_CARD", "LoadNativeCard", "ShowNativeCard", "HideNativeCard"},
  };
  MopubWrapper& router = MopubWrapper::inst();
  for (const auto& c : cases) {
    fake->ClearCalls();
    router.LoadNative(c.key);
    // The position {10, 20} and the size {300, 50} arrive as one rectangle, so x is 10 and height
    // is 50. This is checked for the banner and card keys only.
    router.ShowNative(c.key, {10, 20}, {300, 50});
    router.HideNative(c.key);
    auto calls = fake->Calls();
    ASSERT_EQ(calls.size(), 3u) << c.key;
    EXPECT_EQ(calls[0].op, c.load);
    EXPECT_EQ(calls[1].op, c.show);
    EXPECT_EQ(calls[2].op, c.hide);
    if (std::string(c.key) != "") {
      EXPECT_FLOAT_EQ(calls[1].rect.x, 10);
      EXPECT_FLOAT_EQ(calls[1].rect.height, 50);
    }
  }
  fake->ClearCalls();
  // A key that belongs to no native format is dropped before the plugin. It also reads as not
  // loaded, even though the fake says the unit is.
  router.LoadNative("AD_UNIT_OTHER");
  router.HideNative("AD_UNIT_OTHER");
  EXPECT_TRUE(fake->Calls().empty());
  fake->SetLoaded("AD_UNIT_OTHER", true);
  EXPECT_FALSE(router.IsNativeLoaded("AD_UNIT_OTHER"));
}

// There is one native slot for all keys: the listener set under the card key is also returned for
// the empty key, and the second one set is ignored. Callbacks are not filtered by unit, so an
// unknown and an empty unit both reach the first listener.
TEST_F(RouterTest, AnUnknownNativeUnitStillReachesTheNativeListenerAndTheFirstListenerStays) {
  RecordingNative first, second;
  MopubWrapper& router = MopubWrapper::inst();
  router.SetNativeListener("AD_UNIT_NATIVE_CARD", &first);
  router.SetNativeListener("", &second);
  EXPECT_EQ(router.getNativeListener(""), &first);
  router.onNativeLoad(Payload("some_other_unit"));
  router.onNativeFail(R"({"unitId":"x","errorMsg":"timeout"})");
  router.onNativeClose(Payload(""));
  EXPECT_EQ(first.events, (std::vector<std::string>{"load some_other_unit", "fail x timeout", "close "}));
  EXPECT_TRUE(second.events.empty());
}

// Receive answers whether the handler name is known, not whether a listener took the event. A bad
// payload and an empty slot therefore still give true, and only the unknown name gives false.
TEST_F(RouterTest, TheReceiverTakesCallbacksByHandlerNameAndReadsTheirFields) {
  RecordingReward reward;
  MopubWrapper& router = MopubWrapper::inst();
  router.SetRewardListener(&reward);
  EXPECT_TRUE(router.Receive("OnRewardAdClose", R"({"unitId":"r1","isRewarded":"true"})"));
  EXPECT_TRUE(router.Receive("OnRewardAdClose", R"({"unitId":"r1","isRewarded":"false"})"));
  // Without the isRewarded field the close counts as unrewarded, so a missing value never pays.
  EXPECT_TRUE(router.Receive("OnRewardAdClose", R"({"unitId":"r1"})"));
  // A payload that is not JSON still reports the event, without a unit.
  EXPECT_TRUE(router.Receive("OnRewardAdLoad", "not json"));
  EXPECT_FALSE(router.Receive("OnRewardAdExplode", "{}"));
  EXPECT_EQ(reward.events, (std::vector<std::string>{"close r1 rewarded", "close r1 unrewarded", "close r1 unrewarded",
                                                     "load "}));
  // No listener: dropped.
  router.SetRewardListener(nullptr);
  // The size stays at 4, the three closes and the load above, because this event found no
  // listener.
  EXPECT_TRUE(router.Receive("OnRewardAdLoad", Payload("r1")));
  EXPECT_EQ(reward.events.size(), 4u);
}

// After Init the plugin layer finds the router under the name "MopubWrapper", so a callback sent
// by that name takes the same path as a direct Receive.
TEST_F(RouterTest, InitRegistersTheReceiverWithThePluginLayer) {
  engine::Settings::SetValues({{"adPlugin", "default"}, {"adUnitReward", adstest::kReward}});
  MopubWrapper::inst().Init();
  RecordingReward reward;
  MopubWrapper::inst().SetRewardListener(&reward);
  EXPECT_TRUE(engine::native::NativeReceivers::Send("MopubWrapper", "OnRewardAdLoad", Payload("r2")));
  EXPECT_EQ(reward.events, std::vector<std::string>{"load r2"});
  // The listener is a local of this test, so the slot is emptied before it goes out of scope.
  MopubWrapper::inst().SetRewardListener(nullptr);
}

// No frames are run in this test: the offline wrapper calls the listener from inside LoadReward
// and ShowReward.
TEST_F(RouterTest, TheOfflineWrapperLoadsAVideoAtOnceAndShowsItWatchedToTheEnd) {
  engine::Settings::SetValues({{"adPlugin", "default"}, {"adUnitReward", adstest::kReward}});
  MopubWrapper::inst().Init();
  // The cast proves which wrapper the setting "default" chose; the checks below would mean little
  // with another one.
  ASSERT_NE(dynamic_cast<DefaultWrapper*>(MopubWrapper::inst().wrapper.get()), nullptr);
  RecordingReward reward;
  MopubWrapper& router = MopubWrapper::inst();
  router.SetRewardListener(&reward);
  EXPECT_FALSE(router.IsRewardLoaded("v"));
  router.LoadReward("v");
  EXPECT_TRUE(router.IsRewardLoaded("v"));
  // Showing uses the video up, so "v" is no longer loaded, and its close comes at once as
  // rewarded.
  router.ShowReward("v");
  EXPECT_FALSE(router.IsRewardLoaded("v"));
  EXPECT_EQ(reward.events, (std::vector<std::string>{"load v", "close v rewarded"}));
  // Nothing else ever loads; the native card says it is there.
  router.LoadInterstitial("i");
  router.LoadBanner("b");
  EXPECT_FALSE(router.IsInterstitialLoaded("i"));
  EXPECT_FALSE(router.IsBannerLoaded("b"));
  EXPECT_TRUE(router.IsNativeLoaded("AD_UNIT_NATIVE_CARD"));
  router.SetRewardListener(nullptr);
}

// Removal must not return while a callback to that listener is still running. Otherwise the count
// could rise after it is read, and at the end of the round the listener is destroyed while the
// other thread may still be in it.
TEST_F(RouterTest, AListenerGoneFromItsSlotIsNeverCalledWhileThePluginThreadCallsBack) {
  MopubWrapper& router = MopubWrapper::inst();
  std::atomic<bool> stop{false};
  // The thread calls back without a pause, so that set and remove fall at many different points of
  // a callback during the 200 rounds.
  std::thread plugin([&] {
    while (!stop) router.OnRewardAdClose(R"({"unitId":"r","isRewarded":"true"})");
  });
  for (int i = 0; i < 200; ++i) {
    auto listener = std::make_unique<RecordingReward>();
    router.SetRewardListener(listener.get());
    std::this_thread::yield();
    router.RemoveListener(static_cast<RewardAdListener*>(listener.get()));
    // Read after the removal: from here on the number has to stand still, whatever it has reached.
    const int closes = listener->closes;
    std::this_thread::yield();
    EXPECT_EQ(listener->closes, closes) << "called after its removal";
  }
  // The thread uses router and stop by reference and must be joined before they go. The loop uses
  // EXPECT, not ASSERT, so a failed round still gets here; leaving with a joinable std::thread
  // would end the process.
  stop = true;
  plugin.join();
}

// Load puts the reward controller into the bridge's slot. When the registry destroys the
// controller the slot has to be emptied too, or the callback sent below would go to a dead object.
TEST_F(RouterTest, AControllerEndedByAResetLeavesNoListenerBehind) {
  AdManager::Reward::inst().Load("launch");
  ASSERT_NE(MopubWrapper::inst().rewardAdListener, nullptr);
  util::SingletonRegistry::DestroyAll();
  EXPECT_EQ(MopubWrapper::inst().rewardAdListener, nullptr);
  EXPECT_TRUE(MopubWrapper::inst().Receive("OnRewardAdLoad", Payload(adstest::kReward)));
}

}  // namespace
