// The currency bar and the coin counter on their real templates: attaching them under an
// anchor, the vitality and its refill countdown, the add button without a video, the enter
// and exit animation, the vitality flight and the arrival pulses, and coins flying into the
// counter.

#include <string>
#include <utility>
#include <vector>

#include "WidgetTestSupport.h"
#include "ads/AdTool.h"
#include "menus/widgets/FlyPanelController.h"
#include "menus/widgets/GoldInfoUI.h"
#include "menus/widgets/PlayerInfoUI.h"
#include "platform/core/Clock.h"
#include "platform/widgets/Button.h"
#include "util/GameUtil.h"
#include "ui/AnimateView.h"

namespace widget_test {
namespace {

// The bar hangs under an anchor that each test gets anew, while the vitality and coins live in the
// GameData singleton. Tests therefore set the vitality they depend on and read the coin balance
// instead of assuming it.
class WidgetCurrencyBarTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    anchor = engine::Node::Create(PlayerInfoUI::ANCHOR_NAME, stage);
    anchor->rect().SetAnchoredPosition({0, 860});
    // An explicit layer lets the attach test see that the bar and its children take over the
    // anchor's layer.
    anchor->SetLayer(8);
  }
  GameData& Data() { return GameData::Instance(); }
  // Vitality v with the refill clock started now.
  void SetVit(int v) {
    Data().SetVit(v);
    // The countdown depends on when the refill clock started, not only on the vitality, so both
    // are set together to get a full minute.
    Data().ResetVitTime();
  }
  engine::Node* anchor = nullptr;
};

TEST_F(WidgetCurrencyBarTest, AttachPutsTheBarUnderTheAnchorOnItsLayer) {
  EXPECT_EQ(PlayerInfoUI::Attach(nullptr), nullptr);
  SetVit(3);
  PlayerInfoUI* bar = PlayerInfoUI::Attach(anchor);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->node()->parent(), anchor);
  EXPECT_EQ(bar->node()->layer(), 8);
  EXPECT_EQ(bar->vitTxt->node()->layer(), 8);
  ASSERT_TRUE(bar->vitTxt && bar->reTxt && bar->vitIconImg && bar->btnAddVit && bar->animator);
  ASSERT_TRUE(bar->txtCoin && bar->coinIconImg);
  // The texts are read only after a frame, which gives the bar the chance to fill them in.
  Frames(1);
  EXPECT_EQ(bar->vitTxt->text(), "3");
  EXPECT_EQ(bar->txtCoin->text(), std::to_string(Data().Coin())) << "the coin counter beside it";
  EXPECT_EQ(GoldInfoUI::Attach(nullptr), nullptr);
}

TEST_F(WidgetCurrencyBarTest, TheRefillCountdownCountsDownOnceASecondAndTheRefillShows) {
  SetVit(3);
  PlayerInfoUI* bar = PlayerInfoUI::Attach(anchor);
  ASSERT_NE(bar, nullptr);
  Frames(1);
  EXPECT_EQ(bar->reTxt->text(), "1:00");
  // Every text it shows until the refill, with the game time it changed.
  std::vector<std::pair<std::string, double>> shown{{bar->reTxt->text(), engine::Time::time()}};
  // The loop ends with the refill. The limit on the game time keeps a refill that never comes from
  // hanging the test; the assertion after the loop then fails.
  while (Data().Vit() == 3 && engine::Time::time() < 100) {
    Frames(1);
    if (bar->reTxt->text() != shown.back().first) shown.emplace_back(bar->reTxt->text(), engine::Time::time());
  }
  ASSERT_EQ(Data().Vit(), 4) << "one point back within the minute";
  EXPECT_EQ(bar->vitTxt->text(), "4") << "the bar shows its own refill";
  EXPECT_EQ(bar->reTxt->text(), "1:00") << "the next point's minute";
  // 1:00, 0:59 ... 0:01, each a second after the one before, then 1:00 with the refill.
  ASSERT_EQ(shown.size(), 61u);
  EXPECT_EQ(shown.back().first, "1:00");
  for (int s = 0; s < 60; ++s) {
    const std::string expected = GameUtil::Time::GetTimeStr(60 - s);
    EXPECT_EQ(shown[static_cast<std::size_t>(s)].first, expected);
    // The first entry is stamped when the recording starts, not when its text appeared, so the
    // step from 1:00 to 0:59 is no full measured second. From 0:58 on, both times are real
    // changes.
    if (s >= 2) {
      EXPECT_NEAR(shown[static_cast<std::size_t>(s)].second - shown[static_cast<std::size_t>(s) - 1].second, 1.0, 0.02)
          << expected;
    }
  }
  // At this vitality no point is due any more, so the countdown shows zero and not another minute.
  SetVit(GameData::MAX_RECOVER_VIT);
  Frames(2);
  EXPECT_EQ(bar->reTxt->text(), "0:00") << "full: nothing to wait for";
}

TEST_F(WidgetCurrencyBarTest, TheAddButtonWithoutAVideoShowsTheVideoTipAndAddsNothing) {
  SetVit(2);
  PlayerInfoUI* bar = PlayerInfoUI::Attach(anchor);
  ASSERT_NE(bar, nullptr);
  Frames(1);
  // The click event is raised directly, without a pointer. No video is available in this test, so
  // the press must end in the tip and leave the vitality at 2.
  bar->btnAddVit->onClick.Invoke();
  Frames(2);
  EXPECT_EQ(Data().Vit(), 2);
  EXPECT_EQ(bar->vitTxt->text(), "2");
  ASSERT_TRUE(TipsManager::HasInstance());
  TipsManager& tips = TipsManager::GetSingleton();
  ASSERT_TRUE(tips.curTip) << "the player hears why nothing happened";
  EXPECT_EQ(tips.curTip->content, AdTool::VIDEO_LOADING_TIP);
}

TEST_F(WidgetCurrencyBarTest, TheBarFollowsItsViewsEnterAndExit) {
  PlayerInfoUI* bar = PlayerInfoUI::Attach(anchor);
  ASSERT_NE(bar, nullptr);
  engine::Node* content = bar->node()->Find("Content");
  ASSERT_NE(content, nullptr);
  AnimateView* view = stage->AddComponent<AnimateView>();
  // The bar is registered with the view before OnEnter, since the view passes enter and exit on to
  // the animations it has been given. The bar's own methods are not called here.
  view->AddAnim(*bar, bar->Handle());
  view->OnEnter(nullptr);
  Frames(1);
  EXPECT_TRUE(bar->animator->GetCurrentAnimatorStateInfo(0).IsName("OnEnter"));
  Run(0.5);
  EXPECT_TRUE(Near(content->rect().anchoredPosition(), {0, 0}));
  view->OnExit(nullptr);
  Frames(1);
  EXPECT_TRUE(bar->animator->GetCurrentAnimatorStateInfo(0).IsName("OnExit"));
  // The exit is checked by position as well as by state name: the content has to be more than 100
  // units above its resting place at y = 0.
  Run(0.3);
  EXPECT_GT(content->rect().anchoredPosition().y, 100) << "slid up out of sight";
}

TEST_F(WidgetCurrencyBarTest, TheVitalityFlightLandsOnTheHeartPulsesAndCountsUp) {
  SetVit(2);
  PlayerInfoUI* bar = PlayerInfoUI::Attach(anchor);
  ASSERT_NE(bar, nullptr);
  Frames(1);
  int done = 0;
  // GameData stays at 2 throughout, so the 3 shown at the end comes from the arguments of the
  // flight and not from the balance.
  bar->PlayFlyVit(2, 3, [&done] { ++done; });
  // At 0.9 s the picture is still on its way: nothing may be counted or reported yet. The 0.45 s
  // watched afterwards cover the landing at 1 s and the pulses up to 1.2 s.
  Run(0.9);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(bar->vitTxt->text(), "2");
  // Lands at 1 s; the pulse and the count take 0.2 s.
  const int pulses = CountPulses(bar->vitIconImg->node(), 0.45);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(pulses, 2);
  EXPECT_EQ(bar->vitTxt->text(), "3");
}

TEST_F(WidgetCurrencyBarTest, ReachPulsesOfTheBarAndTheCounter) {
  PlayerInfoUI* bar = PlayerInfoUI::Attach(anchor);
  ASSERT_NE(bar, nullptr);
  engine::Node* heart = bar->vitIconImg->node();
  // The duration decides the number of pulses: 0.2 s gives two and 0.25 s gives three. Each 0.4 s
  // window outlasts its animation, so the two counts do not mix.
  bar->ShowReachAnim(0.2f, heart);
  EXPECT_EQ(CountPulses(heart, 0.4), 2);
  bar->ShowReachAnim(0.25f, heart);
  EXPECT_EQ(CountPulses(heart, 0.4), 3);

  GoldInfoUI* counter = GoldInfoUI::Attach(anchor);
  ASSERT_NE(counter, nullptr);
  counter->showCoinReachAnim(0.25f);
  EXPECT_EQ(CountPulses(counter->goldImage->node(), 0.4), 3);
}

TEST_F(WidgetCurrencyBarTest, CoinsFlyIntoTheCounterWhichCountsUpAndEndsOnTheBalance) {
  GoldInfoUI* counter = GoldInfoUI::Attach(anchor);
  ASSERT_NE(counter, nullptr);
  Frames(1);
  const int before = Data().Coin();
  EXPECT_EQ(counter->txtCoin->text(), std::to_string(before));
  // The flight starts before the coins are added. In the other order the counter could show the
  // new balance before a coin has landed.
  FlyPanelController* panel = counter->FlyCoins({500, 500}, {500, 650}, 5, before, before + 5);
  ASSERT_NE(panel, nullptr);
  Data().AddCoin(5, "test", true);
  Frames(1);
  ASSERT_EQ(Data().Coin(), before + 5);
  EXPECT_EQ(counter->txtCoin->text(), std::to_string(before)) << "the balance waits for the coins";
  EXPECT_TRUE(counter->IsCounting());
  // Three seconds are enough for the flight and the count to end. Only then does the text follow
  // the balance directly again.
  Run(3.0);
  EXPECT_FALSE(counter->IsCounting());
  EXPECT_EQ(counter->txtCoin->text(), std::to_string(before + 5));
  // Afterwards it follows the balance again.
  Data().AddCoin(7, "test", true);
  Frames(1);
  EXPECT_EQ(counter->txtCoin->text(), std::to_string(before + 12));
}

}  // namespace
}  // namespace widget_test
