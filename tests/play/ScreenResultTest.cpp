// The result screen: the win or time-out decoration and level name, the 5 coins after the
// entry animation, and next, restart and continue with and without vitality or a video.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "ScreenTestFixture.h"
#include "audio/AudioManager.h"
#include "cash/RedPackageButton.h"
#include "play/LevelCompleteContext.h"
#include "play/LevelCompleteView.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"

namespace screen_test {
namespace {

// Pushes a filled LevelCompleteContext on the stack, runs simulated time and reads the outcome
// from the view, the stack, the balances and the save file. OpenResult does the pushing for the
// whole suite, and the parameterized fixtures derive from this one, so that just the ending or the
// pressed button varies. Starting balances are read before the time run that changes them. A
// closed view stays readable through its pointer, which the tests use after a pop, but a host
// reset ends that.
class ScreenResultTest : public ScreenTest {
protected:
  // The default run of 0.1 s ends before the finish coins are due, so a balance read right after
  // it is still the old one. Tests that pass 1.0 do not look at coins. The result is null when no
  // view is found, hence the assert after each call.
  LevelCompleteView* OpenResult(bool isTimeout, double run = 0.1) {
    auto context = std::make_shared<LevelCompleteContext>();
    context->GameType = GameType::LUMORA;
    context->WorldId = kWorldId;
    context->LevelIndex = 1;
    context->CompletedNewLevel = !isTimeout;
    context->title = "第2关";
    context->isTimeout = isTimeout;
    Stack().Push(context);
    Run(run);
    return View<LevelCompleteView>(UIType::LevelCompleteView);
  }

  // A mixed state gives false for both values of on. Checking for true with on = false therefore
  // demands that all three buttons are off, which negating the on = true result would not.
  static bool AllInteractable(LevelCompleteView& v, bool on) {
    return v.btnNext->interactable() == on && v.btnReStart->interactable() == on &&
           v.btnAdContinueGame->interactable() == on;
  }
};

class ScreenResultEndTest : public ScreenResultTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScreenResultEndTest, ShowsItsDecorationAddsFiveCoinsAndOffersAllThreeButtons) {
  const bool isTimeout = GetParam();
  // Read before the screen opens, so that coins added too early also show up as a difference.
  const std::int32_t coins = GameData::Instance().Coin();
  LevelCompleteView* view = OpenResult(isTimeout);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->node()->activeSelf());
  EXPECT_EQ(view->failedGo->activeSelf(), isTimeout);
  EXPECT_EQ(view->succeedGo->activeSelf(), !isTimeout);
  EXPECT_EQ(view->txtLevelName->text(), "第2关");
  EXPECT_TRUE(AllInteractable(*view, true));
  // A continue is offered after a time-out only.
  EXPECT_EQ(view->btnAdContinueGame->node()->activeSelf(), isTimeout);
  EXPECT_FALSE(view->redPackageBtn->node()->activeSelf());
  // Brings the time since opening to 0.4 s, which is still under the 0.5 s coin delay however
  // short the entry animation is.
  Run(0.3);
  EXPECT_EQ(view->overParticle->isPlaying(), !isTimeout);

  // The coins come 0.5 s after the entry animation, whatever the ending.
  const double enter = view->GetAnimationLength("OnEnter");
  EXPECT_EQ(GameData::Instance().Coin(), coins);
  // Ends 1.0 s after the entry animation's length counted from opening (0.4 + 0.6), well past the
  // 0.5 s delay.
  Run(enter + 0.6);
  EXPECT_EQ(GameData::Instance().Coin(), coins + LevelCompleteView::kFinishCoins);
  // The cash feature is off in this build: its button stays hidden.
  EXPECT_FALSE(view->redPackageBtn->node()->activeSelf());
  EXPECT_TRUE(AllInteractable(*view, true));
}

INSTANTIATE_TEST_SUITE_P(WinOrTimeout, ScreenResultEndTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Timeout" : "Win"; });

TEST_F(ScreenResultTest, OpeningLogsTheLevelAndWritesTheProgressToTheSaveFile) {
  const auto saveFile = PrefsManager::FilePath();
  // With the old file gone, its existence further down proves that opening the screen wrote it.
  std::filesystem::remove(saveFile);
  // Moves the balance off the starting value. Otherwise a reload that found nothing and made a new
  // player would pass the comparison below.
  GameData::Instance().AddCoin(7, "test");
  engine::LogCapture log;
  LevelCompleteView* view = OpenResult(false);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(log.Count("SectionId: 1 , LevelId: 1 , count: 3 , config.uId:1"), 1u);
  ASSERT_TRUE(std::filesystem::exists(saveFile));
  // The file holds the document as it was when the screen opened: a restart reads it back.
  const std::int32_t coins = GameData::Instance().Coin();
  // The steps after the reset repeat the fixture's order: configuration, game kind, store, player
  // data. The view belongs to the old host and must not be touched from here on.
  engine::ResetHost();
  LoadConfig();
  GameMgr::Instance().gameType = GameType::LUMORA;
  PrefsManager::inst().Initialize(false, std::nullopt);
  GameData::Instance().Init();
  EXPECT_EQ(GameData::Instance().Coin(), coins);
  EXPECT_NE(coins, GameData::START_COIN);
}

TEST_F(ScreenResultTest, TheFinishCoinsAreInTheSaveFileAsSoonAsTheyAreAdded) {
  LevelCompleteView* view = OpenResult(true);
  ASSERT_NE(view, nullptr);
  const std::int32_t coins = GameData::Instance().Coin();
  Run(view->GetAnimationLength("OnEnter") + 0.6);
  // An assert, because the file check below means nothing unless the coins were added in memory
  // first. The test makes no save call of its own in between.
  ASSERT_EQ(GameData::Instance().Coin(), coins + LevelCompleteView::kFinishCoins);
  // The process ends here: what a new start reads back is the save file.
  engine::ResetHost();
  LoadConfig();
  GameMgr::Instance().gameType = GameType::LUMORA;
  PrefsManager::inst().Initialize(false, std::nullopt);
  GameData::Instance().Init();
  EXPECT_EQ(GameData::Instance().Coin(), coins + LevelCompleteView::kFinishCoins);
}

struct NoVitCase {
  const char* name;
  // A function picks the button because the view does not exist yet when the cases are built.
  std::function<engine::Button*(LevelCompleteView&)> button;
};
void PrintTo(const NoVitCase& c, std::ostream* os) { *os << c.name; }

class ScreenResultNoVitTest : public ScreenResultTest, public ::testing::WithParamInterface<NoVitCase> {};

TEST_P(ScreenResultNoVitTest, WithoutVitalityTheScreenStaysOpenWithItsButtonsActive) {
  LevelCompleteView* view = OpenResult(false, 1.0);
  ASSERT_NE(view, nullptr);
  // Set after opening, so the screen comes up with vitality and the shortage is met at the press.
  GameData::Instance().SetVit(0);
  GetParam().button(*view)->Press();
  Run(1.0);
  EXPECT_EQ(CountOnStack(UIType::LevelCompleteView), 1);
  EXPECT_TRUE(view->node()->activeSelf());
  EXPECT_TRUE(AllInteractable(*view, true));
  EXPECT_FALSE(view->isNextLevel);
  // Still 0 and not -1: the refused start has spent nothing.
  EXPECT_EQ(GameData::Instance().Vit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ScreenResultNoVitTest,
    ::testing::Values(NoVitCase{"Next", [](LevelCompleteView& v) { return v.btnNext.get(); }},
                      NoVitCase{"ReStart", [](LevelCompleteView& v) { return v.btnReStart.get(); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlayAgainCase {
  const char* name;
  std::function<engine::Button*(LevelCompleteView&)> button;
  // The level starts (and spends its vitality) at once, not when the exit animation ends.
  bool startsAtOnce;
};
void PrintTo(const PlayAgainCase& c, std::ostream* os) { *os << c.name; }

class ScreenResultPlayAgainTest : public ScreenResultTest, public ::testing::WithParamInterface<PlayAgainCase> {};

TEST_P(ScreenResultPlayAgainTest, WithVitalityTheScreenClosesAndTheNextPlayStarts) {
  const PlayAgainCase c = GetParam();
  LevelCompleteView* view = OpenResult(false, 1.0);
  ASSERT_NE(view, nullptr);
  const std::int32_t vit = GameData::Instance().Vit();
  ASSERT_GT(vit, 0);
  c.button(*view)->Press();
  // No time has run since the press, so leaving the stack and switching the buttons off must
  // happen inside the press itself.
  EXPECT_EQ(CountOnStack(UIType::LevelCompleteView), 0);
  EXPECT_TRUE(AllInteractable(*view, false));
  // With 5 vitality, ReStart reads 4 here while Next still reads 5.
  EXPECT_EQ(GameData::Instance().Vit(), c.startsAtOnce ? vit - 1 : vit);
  Run(view->GetExitAnimationLength() + 0.1);
  // Both buttons end at exactly one spent, so the early spending of ReStart is not repeated when
  // the exit animation ends.
  EXPECT_EQ(GameData::Instance().Vit(), vit - 1);
  EXPECT_FALSE(view->isNextLevel);
  EXPECT_FALSE(view->node()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ScreenResultPlayAgainTest,
    ::testing::Values(PlayAgainCase{"Next", [](LevelCompleteView& v) { return v.btnNext.get(); }, false},
                      PlayAgainCase{"ReStart", [](LevelCompleteView& v) { return v.btnReStart.get(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenResultTest, ContinueWithoutAVideoDoesNothing) {
  LevelCompleteView* view = OpenResult(true, 1.0);
  ASSERT_NE(view, nullptr);
  view->btnAdContinueGame->Press();
  Run(1.0);
  EXPECT_EQ(CountOnStack(UIType::LevelCompleteView), 1);
  EXPECT_TRUE(view->node()->activeSelf());
  EXPECT_TRUE(AllInteractable(*view, true));
  // No play screen was pushed, so the press did not continue the game behind the open result.
  EXPECT_EQ(CountOnStack(UIType::GameView), 0);
}

TEST_F(ScreenResultTest, MutesTheMusicWhileOpenAndUnbindsItsButtonsOnClose) {
  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  // Started first, so that the volume of 0 below comes from the screen and not from music that
  // never played.
  audio->PlayMusic();
  engine::AudioSource* music = audio->musicAS.get();
  ASSERT_NE(music, nullptr);
  LevelCompleteView* view = OpenResult(false, 1.0);
  ASSERT_NE(view, nullptr);
  EXPECT_FLOAT_EQ(music->volume(), 0.0f);
  Stack().Pop(UIType::LevelCompleteView, true);
  // The volume is back as soon as the pop returns, before the exit animation has run.
  EXPECT_FLOAT_EQ(music->volume(), AudioManager::MAX_MUSIC_VOL);
  EXPECT_TRUE(view->node()->activeSelf());  // until the exit animation ends
  Run(view->GetExitAnimationLength() + 0.1);
  EXPECT_FALSE(view->node()->activeSelf());
  // Unbound: a press on the closed screen starts nothing.
  const std::int32_t vit = GameData::Instance().Vit();
  // Fires the click event itself instead of going through Press, so the check rests on the
  // listeners being gone.
  view->btnNext->onClick.Invoke();
  Run(1.0);
  EXPECT_FALSE(view->isNextLevel);
  EXPECT_EQ(GameData::Instance().Vit(), vit);
}

}  // namespace
}  // namespace screen_test
