// The stars and coins of the whole game: the stars of good wins open world 2 on the map before
// world 1 is finished and the balance outlives a restart; the result screen lights as many
// stars as the play earned, one after another; and the hint button sells a hint for coins
// when no free hint is left and the ad network has no video, while a ready video still pays
// for it.

#include <memory>
#include <string>

#include "AnalyticsRecords.h"
#include "app/AutoPlay.h"
#include "fixtures/WholeGame.h"
#include "platform/native/SimulatedPlugin.h"
#include "play/HintButton.h"
#include "play/LevelCompleteView.h"
#include "play/LevelStars.h"
#include "play/LumoraGameController.h"
#include "progress/GameData.h"
#include "ui/UIManager.h"

namespace wholegame {
namespace {

using engine::native::SimulatedPlugin;

class WholeGameStarsTest : public WholeGameTest {
protected:
  static const nlohmann::json& Menus(const nlohmann::json& s) { return s["sections"]["menus"]; }
  static bool OnHome(const nlohmann::json& s) {
    return s["scene"] == "Home" && !s["contexts"].empty() && s["contexts"].back() == "HomeContext" &&
           Menus(s)["home"].is_object();
  }
  static std::string CardState(const nlohmann::json& s, int world) {
    for (const auto& card : Menus(s)["map"]["cards"])
      if (card["id"] == world) return card["state"];
    return "absent";
  }
  static bool OnMap(const nlohmann::json& s) {
    const auto& map = Menus(s)["map"];
    return map.is_object() && !map["cards"].empty();
  }
  void OpenMap() {
    EXPECT_EQ(RunScript("tapnode BtnMap\n"), "");
    ASSERT_TRUE(StepUntil(OnMap, 10)) << Dump().dump(2);
    Advance(2);  // the cards' entry and any unlock
  }



  static LevelCompleteView* ResultView() {
    engine::Node* root = UIManager::Instance().GetCanvasRoot();
    engine::Node* n = root ? root->Find("LevelCompleteView") : nullptr;
    return n ? n->GetComponent<LevelCompleteView>() : nullptr;
  }
  static std::vector<bool> LitStars(LevelCompleteView& view) {
    std::vector<bool> lit;
    for (int i = 1; i <= LevelCompleteView::kStarCount; ++i) {
      engine::Node* n = view.succeedGo->Find("Star" + std::to_string(i) + "/Lit");
      lit.push_back(n && n->activeSelf());
    }
    return lit;
  }
  static int Stars(const nlohmann::json& s) { return s["player"]["stars"].get<int>(); }
  static HintButton* Button() {
    engine::Node* root = UIManager::Instance().GetCanvasRoot();
    engine::Node* n = root ? root->Find("GameView") : nullptr;
    n = n ? n->Find("BottomBtns/BtnHint") : nullptr;
    return n ? n->GetComponent<HintButton>() : nullptr;
  }
};

TEST_F(WholeGameStarsTest, GoodWinsOpenWorldTwoBeforeWorldOneEndsAndTheStarsOutliveARestart) {
  constexpr int kWins = 10;
  app::AutoPlay bot(kWins, *state, kFrame);
  for (int frame = 0; frame < 30 * 60 * kWins && bot.Tick(); ++frame) app::StepHeadlessFrame(kFrame);
  ASSERT_EQ(bot.exitCode(), 0) << bot.error() << Dump().dump(2);
  ASSERT_TRUE(OnResult(Dump())) << Dump().dump(2);
  EXPECT_EQ(RunScript("tapnode BtnClose\n"), "");
  ASSERT_TRUE(StepUntil(OnHome, 30)) << Dump().dump(2);
  Advance(1);
  const nlohmann::json home = Dump();
  ASSERT_EQ(home["player"]["completed"]["1"], kWins);
  // The bot plays quickly and without a wrong tap: three stars a level.
  const int stars = Stars(home);
  EXPECT_EQ(stars, 3 * kWins);
  OpenMap();
  EXPECT_EQ(CardState(Dump(), 1), "Current");
  EXPECT_EQ(CardState(Dump(), 2), "Current") << "twenty stars open world 2 with half of world 1 left";
  EXPECT_EQ(CardState(Dump(), 3), "Lock");

  Reboot();
  ASSERT_TRUE(StepUntil(OnHome, 60)) << Dump().dump(2);
  Advance(1);
  EXPECT_EQ(Stars(Dump()), stars);
  OpenMap();
  EXPECT_EQ(CardState(Dump(), 2), "Current");
}

TEST_F(WholeGameStarsTest, TheResultScreenLightsTheEarnedStarsOneAfterAnother) {
  ReachSecondLevel();
  const int before = Stars(Dump());
  // Two wrong taps: two stars.
  for (int miss = 0; miss < 2; ++miss) {
    ASSERT_EQ(RunScript("missdiff\nframes 2\n"), "");
    Advance(1.3);
  }
  const int need = Games::Lumora::LumoraGameController::Instance().successCnt();
  for (int found = 0; found < need; ++found) {
    ASSERT_EQ(RunScript("finddiff\nframes 2\n"), "");
    Advance(1.5);
  }
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return OnResult(s); }, 15)) << Dump().dump(2);
  ASSERT_EQ(Games::Lumora::LumoraGameController::Instance().earnedStars(), 2);
  EXPECT_EQ(Stars(Dump()), before + 2);
  LevelCompleteView* view = ResultView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->earnedStars, 2);
  ASSERT_TRUE(view->txtStarRule);
  EXPECT_EQ(view->txtStarRule->text(), Games::Lumora::LevelStars::kRuleText);
  EXPECT_TRUE(view->txtStarRule->node()->activeInHierarchy());

  // None lit during the entry; then the first, the second a quarter second later, and the
  // third stays grey.
  EXPECT_EQ(LitStars(*view), (std::vector<bool>{false, false, false}));
  ASSERT_TRUE(StepUntil([&](const nlohmann::json&) { return view->litStars > 0; }, 2));
  EXPECT_EQ(LitStars(*view), (std::vector<bool>{true, false, false}));
  Advance(LevelCompleteView::kStarInterval - 2 * kFrame);
  EXPECT_EQ(view->litStars, 1);
  Advance(3 * kFrame);
  EXPECT_EQ(LitStars(*view), (std::vector<bool>{true, true, false}));
  Advance(2);
  EXPECT_EQ(LitStars(*view), (std::vector<bool>{true, true, false}));
  // The pop has ended at the star's own size.
  engine::Node* second = view->succeedGo->Find("Star2/Lit");
  EXPECT_FLOAT_EQ(second->rect().localScale().x, 1.0f);
}

// The hint paid with coins, on an ad network with nothing to show.
class WholeGameHintCoinsTest : public WholeGameStarsTest {
protected:
  void SetUp() override {
    WholeGameStarsTest::SetUp();
    SimulatedPlugin::Config config;
    config.fillRate = 0;
    engine::native::NativePlugin::Select(std::make_unique<SimulatedPlugin>(config, GameDataDir()));
  }
  static std::size_t Hints(const std::string& source) {
    std::size_t n = 0;
    for (const auto& e : testsupport::AnalyticsEvents("TalkingData", "game_hint")) n += e["params"]["source"] == source;
    return n;
  }
};

TEST_F(WholeGameHintCoinsTest, WithEnoughCoinsTheHintComesForItsPriceAndWithoutThemTheTipSaysSo) {
  ReachSecondLevel();
  GameData::Instance().SetHasFreeHint(false);
  Advance(2);  // the launch's requests have all failed by now
  ASSERT_EQ(Dump()["sections"]["ads"]["loaded"]["reward"], false);
  HintButton* hint = Button();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->shownPayment(), HintButton::Payment::Coins);
  EXPECT_TRUE(hint->coinPrice->activeInHierarchy());

  const int coins = Dump()["player"]["coins"].get<int>();
  ASSERT_GE(coins, HintButton::kCoinHintPrice);
  EXPECT_EQ(RunScript("tapnode BtnHint\nframes 2\n"), "");
  nlohmann::json after = Dump();
  EXPECT_EQ(after["player"]["coins"], coins - HintButton::kCoinHintPrice);
  EXPECT_EQ(Hints(HintButton::COIN_HINT_SOURCE), 1u);
  bool guided = false;
  for (const auto& status : after["play"]["statuses"]) guided = guided || status == "GuideClick";
  EXPECT_TRUE(guided) << after["play"].dump();
  EXPECT_FALSE(after["play"]["isPause"].get<bool>());

  // Short of the price: the tip, and nothing is spent. The button is back once the hinted
  // difference is found.
  ASSERT_EQ(RunScript("finddiff\nframes 2\n"), "");
  ASSERT_TRUE(StepUntil([&](const nlohmann::json&) { return hint->node()->activeInHierarchy(); }, 10));
  GameData::Instance().SetCoin(HintButton::kCoinHintPrice - 1);
  EXPECT_EQ(RunScript("tapnode BtnHint\nframes 2\n"), "");
  after = Dump();
  EXPECT_EQ(after["tip"], HintButton::NO_COIN_TIP);
  EXPECT_EQ(after["player"]["coins"], HintButton::kCoinHintPrice - 1);
  EXPECT_EQ(Hints(HintButton::COIN_HINT_SOURCE), 1u);
}

TEST_F(WholeGameStarsTest, WithAVideoReadyTheHintIsPaidByTheVideoNotByCoins) {
  ReachSecondLevel();
  GameData::Instance().SetHasFreeHint(false);
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return s["sections"]["ads"]["loaded"]["reward"] == true; }, 10));
  Advance(0.1);
  // The button has followed the video that became ready: the video mark, no price.
  HintButton* hint = Button();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->shownPayment(), HintButton::Payment::Video);
  EXPECT_TRUE(hint->adIcon->activeSelf());
  EXPECT_FALSE(hint->coinPrice->activeSelf());
  const int coins = Dump()["player"]["coins"].get<int>();
  EXPECT_EQ(RunScript("tapnode BtnHint\nframes 2\n"), "");
  EXPECT_TRUE(Dump()["sections"]["ads"]["isShowing"].get<bool>()) << Dump().dump(2);
  SimulatedPlugin* plugin = SimulatedPlugin::Active();
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(StepUntil([&](const nlohmann::json&) { return plugin->FinishCountdown(); }, 5));
  ASSERT_TRUE(plugin->CloseFullScreen());
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return !s["sections"]["ads"]["isShowing"].get<bool>(); }, 5));
  Advance(0.5);
  EXPECT_EQ(Dump()["player"]["coins"], coins);
  std::size_t video = 0, bought = 0;
  for (const auto& e : testsupport::AnalyticsEvents("TalkingData", "game_hint")) {
    video += e["params"]["source"] == HintButton::VIDEO_HINT_SOURCE;
    bought += e["params"]["source"] == HintButton::COIN_HINT_SOURCE;
  }
  EXPECT_EQ(video, 1u);
  EXPECT_EQ(bought, 0u);
}

}  // namespace
}  // namespace wholegame
