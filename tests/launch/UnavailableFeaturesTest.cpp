// The unavailable forms of the subsystems that arrive later: each answers as its feature
// does when it cannot work, and none reports success.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ViewStackFixture.h"
#include "ads/AdTool.h"
#include "progress/PrefsKey.h"
#include "progress/PrefsManager.h"
#include "analytics/RemoteConfig.h"
#include "analytics/RemoteHelper.h"
#include "battle/BattleBaseContext.h"
#include "battle/BattleManager.h"
#include "cash/RedPackageButton.h"
#include "cash/RedPacketManager.h"
#include "daily/DailyManager.h"
#include "menus/HomeContext.h"
#include "platform/core/Log.h"
#include "platform/core/Owner.h"
#include "platform/core/Sequence.h"
#include "platform/io/PlayerPrefs.h"
#include "resources/UpdateControl.h"
#include "service/TavikSDK.h"

namespace {

using viewstack_test::ViewStackTest;

// Fixture that records in tips the messages sent through the first tip hook; the other two hooks
// stay empty. A test can thus tell a feature that refuses silently from one that tells the player.
class UnavailableFeatures : public ViewStackTest {
protected:
  void SetUp() override {
    ViewStackTest::SetUp();
    ContextManager::SetTipHooks({[this](const std::string& msg, double) { tips.push_back(msg); }, {}, {}});
  }
  void TearDown() override {
    // The hook points at this fixture, so it is cleared before the base class tears down and the
    // fixture goes away.
    ContextManager::SetTipHooks({});
    ViewStackTest::TearDown();
  }
  std::vector<std::string> tips;
};

TEST_F(UnavailableFeatures, RewardedVideoIsNeverShownAndNoCallbackRuns) {
  int called = 0;
  auto count = [&] { ++called; };
  EXPECT_FALSE(AdTool::inst().IsRewardAvaiable(false));
  // Asking for availability this way adds no tip, so the single tip expected further down comes
  // from ShowVideo.
  EXPECT_TRUE(tips.empty());
  // All four callbacks share one counter, so it stays at 0 only if none of them ran. The caller
  // learns of the refusal from the return value and the player from the tip.
  EXPECT_FALSE(AdTool::inst().ShowVideo("GameHint_1-0", count, count, count, count, true));
  EXPECT_EQ(called, 0);
  EXPECT_EQ(tips, std::vector<std::string>{AdTool::VIDEO_LOADING_TIP});
  EXPECT_FALSE(AdTool::inst().IsShowing());
}

TEST_F(UnavailableFeatures, InterstitialClosesAtOnceAndNothingIsAvailable) {
  int closed = 0;
  int shown = 0;
  AdTool::inst().RequestDefault("launch");
  AdTool::inst().ShowIntAd("LevelReStart", [&] { ++closed; }, [&] { ++shown; });
  // The close callback runs before ShowIntAd returns, so a flow that continues from it is not
  // stuck when there is no ad. The shown callback stays silent, since nothing was displayed.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(AdTool::inst().IsNormalAvaiable());
  EXPECT_FALSE(AdTool::inst().IsAppresumeAvaiable());
  EXPECT_FALSE(AdTool::inst().IsBannerAvaiable());
}

TEST_F(UnavailableFeatures, UnlockAdIsKeptInTheSaveFile) {
  EXPECT_FALSE(AdTool::inst().IsAdUnlock());
  AdTool::inst().UnlockAd();
  EXPECT_TRUE(PrefsManager::inst().GetBool(PrefsKey::APP_IS_AD_UNLOCK, false));
  AdTool later;  // a later run reads the preference
  EXPECT_TRUE(later.IsAdUnlock());
}

TEST_F(UnavailableFeatures, RemoteSettingsCallBackOnceAndKeepTheDefaults) {
  int calls = 0;
  engine::Owner owner;
  // The request is a sequence that advances with the frames, so nothing is checked until some have
  // been stepped. It runs under owner's handle, so owner has to live until then.
  engine::Sequences::Start(owner.Handle(), RemoteHelper::inst().RequestRemoteConfig([&] { ++calls; }));
  Frames(3);
  EXPECT_EQ(calls, 1);
  const RemoteConfig& config = RemoteConfig::Instance();
  // The callback marks the end of the request and not its success: isInited is still false and the
  // fields keep their defaults, so code that runs on it must work with those.
  EXPECT_FALSE(config.isInited);
  EXPECT_FLOAT_EQ(config.APP_RESUME_TIME_AD, 5.0f);
  EXPECT_EQ(config.intAdTimeDt, 180);
  EXPECT_TRUE(config.isEnableRP);
  EXPECT_EQ(config.levelLimitFinishLevelRed, 50);
}

TEST_F(UnavailableFeatures, EveryVersionCheckAndUpdateFails) {
  UpdateControl control;
  struct Case {
    const char* name;
    // One signature for all three calls, so the loop can treat a check and an update alike and
    // count successes and errors the same way.
    std::function<void(std::function<void(const VersionInfo&)>, std::function<void(const std::string&)>)> run;
  };
  const std::vector<Case> cases = {
      {"all groups", [&](auto ok, auto fail) { control.CheckVersion(ok, fail); }},
      {"one group", [&](auto ok, auto fail) { control.CheckGroupVersion("world2", false, ok, fail); }},
      {"update", [&](auto ok, auto fail) { control.StartUpdateRes([ok] { ok(VersionInfo{}); }, fail); }},
  };
  for (const Case& c : cases) {
    int succeeded = 0;
    std::vector<std::string> errors;
    c.run([&](const VersionInfo&) { ++succeeded; }, [&](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(succeeded, 0) << c.name;
    // Comparing the whole list requires exactly one error for each call, so a failure reported
    // twice would be caught as well as a missing one.
    EXPECT_EQ(errors, std::vector<std::string>{UpdateControl::NO_SERVER_ERROR}) << c.name;
  }
}

TEST_F(UnavailableFeatures, ServiceStaysOffAndNeverLogsIn) {
  TavikSDK::inst().Init(true);
  TavikSDK::inst().Login();
  // Init marks the service as initialised even though it stays disabled. Code that wants to know
  // whether it can be used has to ask isEnable or isWorking, not isInited.
  EXPECT_TRUE(TavikSDK::inst().isInited);
  EXPECT_FALSE(TavikSDK::inst().isEnable);
  EXPECT_FALSE(TavikSDK::inst().isWorking());
  EXPECT_FALSE(TavikSDK::inst().isLogin);
}

TEST_F(UnavailableFeatures, RedPacketButtonIsHiddenWhileTheFeatureDoesNotWork) {
  RedPacketManager& manager = RedPacketManager::GetSingleton();
  manager.Init();
  EXPECT_FALSE(manager.IsRedPacketWorking());
  engine::Node* buttonNode = engine::Node::Create("redPackageBtn");
  auto* button = buttonNode->AddComponent<RedPackageButton>();
  ASSERT_TRUE(buttonNode->activeSelf());
  // Handing over the button makes the manager remember it and, as the feature is not working, hide
  // its node. The destroy call below drops the reference, so the manager does not hold on to a
  // button whose screen has closed.
  manager.OnRedPacketResumeUi(button);
  EXPECT_FALSE(buttonNode->activeSelf());
  EXPECT_EQ(manager.redPackageButton.get(), button);
  manager.OnRedPacketDestroyUi();
  EXPECT_EQ(manager.redPackageButton.get(), nullptr);
}

TEST_F(UnavailableFeatures, HeartbeatIsNotSentWithoutAService) {
  engine::LogCapture log;
  BattleManager& battle = BattleManager::GetSingleton();
  battle.StartHeart();
  battle.SendHeartMsg();
  // The counting flag is still set after the failed send, so a missing service does not switch the
  // heartbeat off; the message is only logged as not sent.
  EXPECT_TRUE(battle.startHeartTimeCount);
  EXPECT_TRUE(log.Contains("heartbeat not sent"));
}

TEST_F(UnavailableFeatures, ScreensWithoutTemplatesAreRefusedByTheStack) {
  // GameView gets a template and goes on the stack first, which gives the refused screens
  // something to leave untouched. None of the screens below has a template registered here.
  AddView(UIType::GameView);
  Stack().Push(std::make_shared<viewstack_test::GameContext>(1));
  const std::vector<std::shared_ptr<BaseContext>> screens = {
      std::make_shared<HomeContext>(),
      std::make_shared<BattleMainContext>(1), std::make_shared<BattleGameContext>(),
      std::make_shared<BattleHistoryContext>()};
  for (const auto& screen : screens) {
    Stack().Push(screen);
    // The frame gives work put off by the push a chance to show before the stack is checked.
    Frames(1);
    // The count stays at 1 through all four rounds because each refusal has to leave the stack as
    // it was, with GameContext still the current context.
    EXPECT_EQ(Stack().GetCount(), 1u) << screen->ViewType().Name;
    EXPECT_TRUE(Stack().IsTargetContext<viewstack_test::GameContext>()) << screen->ViewType().Name;
  }
}

}  // namespace
