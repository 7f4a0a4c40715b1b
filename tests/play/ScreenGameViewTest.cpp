// The play screen: the countdown's colours and the thirty-second warning, the pulse on a
// wrong tap, which bar buttons show, the hint button, the back key, the pause button and the
// way to the result screen.

#include <any>
#include <string>
#include <vector>

#include "ScreenTestFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/widgets/input/Input.h"
#include "play/HintButton.h"
#include "play/LevelCompleteContext.h"
#include "play/PauseContext.h"
#include "play/PauseView.h"
#include "play/GameInfo.h"
#include "ui/DialogContext.h"
#include "ui/DialogView.h"
#include "ui/HUIEventHelper.h"
#include "ui/Message.h"
#include "ui/MsgType.h"

namespace screen_test {
namespace {

// Accepts a range around red instead of one exact value, because the colour is read while the
// flash is being animated. A half-blended (1, 0.5, 0.5) does not count, and alpha is ignored.
bool IsAlert(engine::Color c) { return c.r > 0.9f && c.g < 0.3f && c.b < 0.3f; }
// Compares each channel within 0.001, so rounding left by an animated colour does not matter;
// alpha is ignored.
bool Same(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

class ScreenGameViewTest : public ScreenTest {};

// Walks the countdown through 31, 30, 29 to 27, 87 and 30 again. The view's isHintedTimesUp flag
// is what keeps the warning from opening twice: reaching 30 sets it, and a time back above the
// threshold clears it.
TEST_F(ScreenGameViewTest, WarningOpensOnceAt30AndAgainAfterAContinueLiftsTheTime) {
  GameView* view = OpenGameView();
  ASSERT_NE(view, nullptr);
  engine::Text* time = view->txtTime.get();
  const engine::Color normal = view->timeColor;
  EXPECT_TRUE(Same(normal, view->txtTitle->color()));

  // One second above the threshold: the text changes, but neither the colour nor the warning
  // reacts.
  SendTime(31, false);
  Run(0.3);
  EXPECT_EQ(time->text(), "00:31");
  EXPECT_TRUE(Same(time->color(), normal));
  EXPECT_EQ(CountOnStack(UIType::TimesUpView), 0);

  SendTime(30, false);
  EXPECT_EQ(CountOnStack(UIType::TimesUpView), 1);
  EXPECT_TRUE(view->isHintedTimesUp);
  // The flash is at its red peak about 0.3 seconds after a tick and over after 0.6, so the colour
  // is read here.
  Run(0.3);
  EXPECT_TRUE(IsAlert(time->color()));
  Run(3.0);  // the warning sounds and closes itself
  EXPECT_EQ(CountOnStack(UIType::TimesUpView), 0);
  // Closing takes the warning off the stack and hides its node, which stays in existence for the
  // next opening.
  EXPECT_FALSE(ViewNode(UIType::TimesUpView)->activeSelf());

  // Still under 30: the text flashes at every tick, the warning stays closed.
  for (int t : {29, 28, 27}) {
    SendTime(t, false);
    EXPECT_EQ(CountOnStack(UIType::TimesUpView), 0) << t;
    Run(0.3);
    EXPECT_TRUE(IsAlert(time->color())) << t;
  }

  // A continue adds time: the colour is normal at once and the warning may open again.
  SendTime(87, false);
  // Read before any further Run, while the flash from the tick at 27 was still at its peak, so the
  // tick itself has to restore the colour.
  EXPECT_TRUE(Same(time->color(), normal));
  EXPECT_FALSE(view->isHintedTimesUp);
  // Longer than the 0.3 seconds left of that flash, so an animation still running in the
  // background would show up here as a wrong colour.
  Run(0.5);
  EXPECT_TRUE(Same(time->color(), normal));
  // The second opening proves that the flag was really cleared, as the ticks below 30 opened
  // nothing.
  SendTime(30, false);
  EXPECT_EQ(CountOnStack(UIType::TimesUpView), 1);
}

// One tick and what the time text should do at the peak of its animation. The text flashes on a
// wrong tap or in the last 30 seconds, but it pulses only on a wrong tap: 20 seconds left without
// a tap gives red text at its normal size.
struct TickCase {
  int secondsLeft;
  bool effect;
  bool flashes;
  bool pulses;
};
// GoogleTest finds this by the type's namespace and uses it to describe the parameter in its
// output; otherwise it would print the raw bytes of the struct.
void PrintTo(const TickCase& c, std::ostream* os) {
  *os << c.secondsLeft << " s left" << (c.effect ? ", a wrong tap" : "");
}

class ScreenGameViewTickTest : public ScreenTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(ScreenGameViewTickTest, FlashesAndPulsesTheTime) {
  const TickCase c = GetParam();
  GameView* view = OpenGameView();
  ASSERT_NE(view, nullptr);
  engine::Text* time = view->txtTime.get();
  const engine::Color normal = view->timeColor;
  SendTime(c.secondsLeft, c.effect);
  Run(0.3);
  EXPECT_EQ(IsAlert(time->color()), c.flashes);
  const float scale = time->node()->rect().localScale().x;
  // The peak of the pulse may fall between two frames, so 1.17 to 1.23 is accepted. Without a
  // pulse the scale must not have moved at all.
  if (c.pulses)
    EXPECT_NEAR(scale, 1.2f, 0.03f);
  else
    EXPECT_FLOAT_EQ(scale, 1.0f);
  // After 0.6 seconds in total both animations have to be back where they began, so that the next
  // tick starts from the normal look.
  Run(0.3);
  EXPECT_TRUE(Same(time->color(), normal));
  EXPECT_FLOAT_EQ(time->node()->rect().localScale().x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Ticks, ScreenGameViewTickTest,
                         ::testing::Values(TickCase{80, true, true, true},    // a wrong tap, plenty of time
                                           TickCase{80, false, false, false},  // an ordinary tick
                                           TickCase{20, false, true, false},   // the last 30 seconds
                                           TickCase{20, true, true, true}));

// Follows the hint button through its two ways of paying. Just one of hintText, adIcon and
// coinPrice is expected to show at each check, and it tells what the next press will use up.
TEST_F(ScreenGameViewTest, FirstHintUsesTheFreeHintLaterOnesArePaidForWithCoinsWithoutAVideo) {
  int hints = 0;
  std::vector<std::string> sources;
  HUIEventHelper::AddHintListener(HUIEventManager::OnUIEventHandler([&](HUIEvent&) { ++hints; }));
  ASSERT_TRUE(GameData::Instance().HasFreeHint());
  GameView* view = OpenGameView();
  ASSERT_NE(view, nullptr);
  HintButton* hint = view->hint.get();
  ASSERT_NE(hint->coinPrice.get(), nullptr);
  EXPECT_TRUE(hint->hintText->activeSelf());
  EXPECT_FALSE(hint->adIcon->activeSelf());
  EXPECT_FALSE(hint->coinPrice->activeSelf());

  // Noted before the free hint is used, so both presses are measured against the same balance: the
  // first must leave it alone, the second must lower it by one price.
  const std::int32_t coins = GameData::Instance().Coin();
  view->btnHint->Press();
  EXPECT_EQ(hints, 1);
  EXPECT_FALSE(GameData::Instance().HasFreeHint());
  EXPECT_FALSE(hint->hintText->activeSelf());
  EXPECT_EQ(GameData::Instance().Coin(), coins);

  // No video can be shown in this build: the button offers a hint for its price.
  EXPECT_FALSE(hint->adIcon->activeSelf());
  EXPECT_TRUE(hint->coinPrice->activeSelf());
  view->btnHint->Press();
  // The paid hint gets half a second to go through before its effects are read; the free one is
  // checked straight after the press.
  Run(0.5);
  EXPECT_EQ(hints, 2);
  EXPECT_EQ(GameData::Instance().Coin(), coins - HintButton::kCoinHintPrice);
  EXPECT_TRUE(hint->coinPrice->activeSelf());

  // The look follows the player's free hint whenever the button becomes active again.
  view->btnHint->node()->SetActive(false);
  // The free hint is given back while the button is inactive, so it is the activation on the next
  // line that has to bring the look up to date.
  GameData::Instance().SetHasFreeHint(true);
  view->btnHint->node()->SetActive(true);
  EXPECT_TRUE(hint->hintText->activeSelf());
  EXPECT_FALSE(hint->adIcon->activeSelf());
  EXPECT_FALSE(hint->coinPrice->activeSelf());
}

TEST_F(ScreenGameViewTest, LevelZeroHidesTheHintButtonUntilTheNextAvailabilityEvent) {
  // Set before the view is opened, because the hint button's first state is decided by the level
  // that is current then.
  GameMgr::Instance().currentLevelIndex = 0;
  GameView* view = OpenGameView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->btnHint->node()->activeSelf());
  // Starting with true shows that the event lifts the hiding of level 0; the false and the second
  // true show that it works in both directions. The one flag drives both visibility and
  // interactability.
  for (bool on : {true, false, true}) {
    stUIEventParams p;
    p.bool_param1 = on;
    HUIEventManager::Instance().DispatchUIEvent(enUIEventID::UI_Set_GameHitButtonInteractable, p);
    EXPECT_EQ(view->btnHint->node()->activeSelf(), on);
    EXPECT_EQ(view->btnHint->interactable(), on);
  }
  // A different event, sent with default parameters, hides the button. The loop left it visible,
  // so the change comes from this event.
  HUIEventManager::Instance().DispatchUIEvent(enUIEventID::UI_Set_GameHintButtonEnable, stUIEventParams{});
  EXPECT_FALSE(view->btnHint->node()->activeSelf());
}

// A tutorial state and a level, with canLeave as the expected result: false only for level 0 with
// the tutorial not done. The name also becomes part of the test's name, so it must be unique and
// free of spaces.
struct GuideCase {
  const char* name;
  bool tutorialDone;
  std::int32_t levelIndex;
  bool canLeave;
};
void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.name; }

class ScreenGameViewGuideTest : public ScreenTest, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(ScreenGameViewGuideTest, PauseAndBackAreHiddenOnlyInTheTutorialLevelUntilTheTutorialIsDone) {
  const GuideCase c = GetParam();
  // Both settings are in place before the view opens, since the buttons are checked right after
  // opening with no later event to update them.
  SetTutorialDone(c.tutorialDone);
  GameMgr::Instance().currentLevelIndex = c.levelIndex;
  GameView* view = OpenGameView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->btnPause->node()->activeSelf(), c.canLeave);
  EXPECT_EQ(view->btnBack->node()->activeSelf(), c.canLeave);
  // The bar itself stays visible in all four cases; only the two buttons in it are hidden.
  EXPECT_TRUE(view->gameBtns->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Tutorial, ScreenGameViewGuideTest,
                         ::testing::Values(GuideCase{"TutorialLevelBefore", false, 0, false},
                                           GuideCase{"TutorialLevelAfter", true, 0, true},
                                           GuideCase{"LaterLevelBefore", false, 1, true},
                                           GuideCase{"LaterLevelAfter", true, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenGameViewTest, TitleIsTheContextsOrTheLevelName) {
  GameView* view = OpenGameView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->txtTitle->text(), "第2关");
  // The first view has to be gone before the second opening, so that the title read next comes
  // from the new context and not from the level's name.
  Stack().Pop(UIType::GameView, true);
  Run(1.0);
  view = OpenGameView("每日挑战");
  EXPECT_EQ(view->txtTitle->text(), "每日挑战");
}

TEST_F(ScreenGameViewTest, BackKeyOpensTheExitConfirmationOnce) {
  SetTutorialDone(true);
  GameView* view = OpenGameView();
  ASSERT_NE(view, nullptr);
  // The back key acts only once the buttons are bound, so an unbound view would make the key press
  // below prove nothing.
  ASSERT_TRUE(view->ButtonsBound());
  engine::Input::InjectBackKey();
  Frames(2);
  ASSERT_EQ(CountOnStack(UIType::ExitAffirmView), 1);
  EXPECT_TRUE(DialogContext::isOpenExit);
  auto* dialog = dynamic_cast<DialogContext*>(Stack().PeekOrNull().get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title, "");
  EXPECT_EQ(dialog->content, GameView::EXIT_CONTENT);
  EXPECT_FALSE(view->ButtonsBound());

  // While it is open the screen ignores its back button too.
  view->OnBackClick();
  Frames(1);
  EXPECT_EQ(CountOnStack(UIType::ExitAffirmView), 1);
}

TEST_F(ScreenGameViewTest, BackKeyBeforeTheEntryAnimationEndsDoesNothing) {
  // Pushed by hand and stepped for a single frame, so the key arrives while the entry animation is
  // still playing.
  Stack().Push(std::make_shared<GameContext>());
  Frames(1);
  engine::Input::InjectBackKey();
  Frames(2);
  EXPECT_EQ(CountOnStack(UIType::ExitAffirmView), 0);
}

TEST_F(ScreenGameViewTest, PauseButtonPausesThePlayUntilThePauseDialogCloses) {
  SetTutorialDone(true);
  std::vector<MsgSubType> states;
  Message::AddListener(MsgType::GAME_PLAY_STATE, Message::Listener([&](const std::any& payload) {
                         // The cast throws if a message of this type ever carries anything other
                         // than a MsgSubType.
                         states.push_back(std::any_cast<MsgSubType>(payload));
                       }));
  GameView* view = OpenGameView();
  ASSERT_NE(view, nullptr);
  view->btnPause->Press();
  // Taken right after the press with no frame in between, so the time in the analytics record has
  // to agree with it to within 0.01 seconds.
  const double pressedAt = engine::Time::realtimeSinceStartup();
  Run(1.0);
  ASSERT_TRUE(Stack().IsTargetContext<PauseContext>());
  const auto records = AnalyticsEvents("game_pause");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["params"]["level"], "1-1");
  EXPECT_EQ(records[0]["params"]["game"], "LUMORA");
  EXPECT_NEAR(std::stod(records[0]["params"]["time"].get<std::string>()), pressedAt, 0.01);
  auto* pause = View<PauseView>(UIType::PauseView);
  ASSERT_NE(pause, nullptr);
  // Covered by the dialog: the bar's buttons are off.
  EXPECT_FALSE(view->ButtonsBound());
  pause->btnCenter->Press();
  Run(1.0);
  EXPECT_EQ(CountOnStack(UIType::PauseView), 0);
  EXPECT_TRUE(view->ButtonsBound());
  // The first message must pause and the last must resume, and the counts must match. A pause,
  // pause, resume sequence would pass the first two checks but fail the last with 2 against 1,
  // leaving a pause that nothing ended.
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front(), MsgSubType::GAME_PAUSE);
  EXPECT_EQ(states.back(), MsgSubType::GAME_RESUME);
  int pauses = 0, resumes = 0;
  for (auto s : states) (s == MsgSubType::GAME_PAUSE ? pauses : resumes)++;
  EXPECT_EQ(pauses, resumes);
}

enum class Leave { BackButton, PauseOk };

// A way to leave the play and the analytics event expected from it, whose ending names the view
// the player left from.
struct LeaveCase {
  const char* name;
  Leave way;
  const char* record;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class ScreenGameViewLeaveTest : public ScreenTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ScreenGameViewLeaveTest, ConfirmingGoesHomeWithTheViewsSourceName) {
  SetTutorialDone(true);
  GameView* view = OpenGameView();
  ASSERT_NE(view, nullptr);
  // Both ways end in the same confirmation dialog. From the back button it lies directly on the
  // play screen; from the pause dialog it lies on top of that dialog, which stays on the stack
  // until the player confirms.
  if (GetParam().way == Leave::BackButton) {
    view->btnBack->Press();
    Run(1.0);
    auto* dialog = View<DialogView>(UIType::ExitAffirmView);
    ASSERT_NE(dialog, nullptr);
    dialog->btnOk->Press();
  } else {
    view->btnPause->Press();
    Run(1.0);
    auto* pause = View<PauseView>(UIType::PauseView);
    ASSERT_NE(pause, nullptr);
    pause->btnOk->Press();
    // The pause dialog asks the same confirmation as the back button.
    Run(1.0);
    auto* dialog = dynamic_cast<DialogContext*>(Stack().PeekOrNull().get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(&dialog->ViewType(), &UIType::ExitAffirmView);
    EXPECT_EQ(dialog->content, GameView::EXIT_CONTENT);
    EXPECT_EQ(CountOnStack(UIType::PauseView), 1);
    View<DialogView>(UIType::ExitAffirmView)->btnOk->Press();
  }
  Run(0.1);
  // Confirming clears the whole stack, including a pause dialog under the confirmation.
  EXPECT_EQ(Stack().GetCount(), 0u);
  // The flag is static and outlives the dialog, so leaving has to reset it as cancelling does.
  EXPECT_FALSE(DialogContext::isOpenExit);
  const auto records = AnalyticsEvents(GetParam().record);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["params"]["level"], "1-1");
}

INSTANTIATE_TEST_SUITE_P(Ways, ScreenGameViewLeaveTest,
                         ::testing::Values(LeaveCase{"BackButton", Leave::BackButton, "game_back_home_GameView"},
                                           LeaveCase{"PauseOk", Leave::PauseOk, "game_back_home_PauseView"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two flags travel separately in the completion event: completedNewLevel as bool_param1,
// isTimeout as bool_param2.
struct EndCase {
  bool isTimeout;
  bool completedNewLevel;
};
void PrintTo(const EndCase& c, std::ostream* os) {
  *os << (c.isTimeout ? "timeout" : "win") << (c.completedNewLevel ? ", a new level" : ", a level played before");
}

class ScreenGameViewEndTest : public ScreenTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ScreenGameViewEndTest, CompletionClosesTheScreenAndOpensTheResultHalfASecondLater) {
  const EndCase c = GetParam();
  GameView* view = OpenGameView();
  ASSERT_NE(view, nullptr);
  stUIEventParams p;
  p.int_param1 = kWorldId;
  p.int_param2 = 1;
  p.bool_param1 = c.completedNewLevel;
  p.bool_param2 = c.isTimeout;
  p.gameType = GameType::LUMORA;
  HUIEventManager::Instance().DispatchUIEvent(enUIEventID::UI_Game_Completed, p);
  // The play screen leaves the stack during the dispatch, before a frame has run; only the result
  // screen is delayed.
  EXPECT_EQ(CountOnStack(UIType::GameView), 0);
  // Looking at 0.4 and again at 0.6 seconds brackets the half-second delay from both sides.
  Run(0.4);
  EXPECT_EQ(CountOnStack(UIType::LevelCompleteView), 0);
  Run(0.2);
  auto result = std::dynamic_pointer_cast<LevelCompleteContext>(Stack().PeekOrNull());
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GameType, GameType::LUMORA);
  EXPECT_EQ(result->WorldId, kWorldId);
  EXPECT_EQ(result->LevelIndex, 1);
  EXPECT_EQ(result->CompletedNewLevel, c.completedNewLevel);
  EXPECT_EQ(result->isTimeout, c.isTimeout);
  EXPECT_EQ(result->title, "第2关");
  // The closed screen no longer answers the event.
  HUIEventManager::Instance().DispatchUIEvent(enUIEventID::UI_Game_Completed, p);
  // Twice the opening delay, so a second result screen would have had time to appear.
  Run(1.0);
  EXPECT_EQ(CountOnStack(UIType::LevelCompleteView), 1);
}

class ScreenGameViewDailyEndTest : public ScreenTest, public ::testing::WithParamInterface<bool> {};

// The mode decides between the two result screens only for a win; a timeout opens the ordinary one
// even in daily mode.
TEST_P(ScreenGameViewDailyEndTest, InDailyModeAWinGoesToTheDailyResultATimeOutToTheLevelResult) {
  const bool isTimeout = GetParam();
  // The daily result screen belongs to the daily challenge, which builds on the play and
  // installs its opener; here a stand-in records what the game screen asks of it.
  std::vector<std::string> dailyResults;
  GameMgr::DailyHooks hooks;
  hooks.openResult = [&dailyResults](const std::string& title) { dailyResults.push_back(title); };
  GameMgr::SetDailyHooks(hooks);
  GameView* view = OpenGameView("第2阶段");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->txtTitle->text(), "第2阶段");
  // Set after the view has opened, so the view has to look the mode up when the play completes,
  // not when it is shown.
  GameMgr::Instance().GetCurMgr().GetGameInfo().SetGameInfo(kWorldId, 1, GameInfo::MODE::Daily);
  stUIEventParams p;
  p.int_param1 = kWorldId;
  p.int_param2 = 1;
  p.bool_param2 = isTimeout;
  p.gameType = GameType::LUMORA;
  HUIEventManager::Instance().DispatchUIEvent(enUIEventID::UI_Game_Completed, p);
  Run(0.6);
  // The opener receives the title the play screen was showing, and on a timeout it is not called
  // at all.
  EXPECT_EQ(dailyResults, isTimeout ? std::vector<std::string>{} : std::vector<std::string>{"第2阶段"});
  EXPECT_EQ(CountOnStack(UIType::LevelCompleteView), isTimeout ? 1 : 0);
  // The hooks are static and hold a reference to the local vector, so they are cleared before it
  // goes out of scope.
  GameMgr::SetDailyHooks({});
}

INSTANTIATE_TEST_SUITE_P(Daily, ScreenGameViewDailyEndTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Timeout" : "Win"; });

// The two flags differ in both cases, so a view that mixed them up would fail each time.
INSTANTIATE_TEST_SUITE_P(Ends, ScreenGameViewEndTest,
                         ::testing::Values(EndCase{false, true}, EndCase{true, false}));

}  // namespace
}  // namespace screen_test
