// The back key on the play's screens and dialogs: on the play screen it opens the leave-level
// confirmation, on a dialog it presses the close or cancel button its template binds to the
// key. One press acts once: it never also reaches the view it uncovers, nor the dialog it
// opens, whichever of the views was made first. The confirmation's cancel button ("继续游戏")
// is the one its template binds to the key.

#include <memory>
#include <string>

#include "ScreenTestFixture.h"
#include "platform/widgets/input/Input.h"
#include "play/LevelCompleteContext.h"
#include "play/LevelCompleteView.h"
#include "play/PauseView.h"
#include "ui/ClickEventBinding.h"
#include "ui/DialogView.h"

namespace screen_test {
namespace {

class ScreenBackKeyTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SetTutorialDone(true);
  }

  void Back() {
    engine::Input::InjectBackKey();
    Frames(2);
  }
  bool Top(const UIType& type) {
    auto top = Stack().PeekOrNull();
    return top && &top->ViewType() == &type;
  }
  // The confirmation's cancel button takes the back key.
  void ExpectTheConfirmationsCancelBound() {
    auto* dialog = View<DialogView>(UIType::ExitAffirmView);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->btnCenter->node()->GetComponent<ClickEventBinding>(), nullptr);
  }
  // The play screen's back key opens the confirmation, the next press cancels it.
  void OpenAndCancelTheConfirmation(GameView& view) {
    Back();
    ASSERT_TRUE(Top(UIType::ExitAffirmView));
    ExpectTheConfirmationsCancelBound();
    EXPECT_TRUE(DialogContext::isOpenExit);
    Run(1.0);
    ASSERT_TRUE(Top(UIType::ExitAffirmView)) << "the press that opened it closed it too";
    Back();
    EXPECT_EQ(CountOnStack(UIType::ExitAffirmView), 0);
    EXPECT_FALSE(DialogContext::isOpenExit);
    Run(1.0);
    EXPECT_TRUE(Top(UIType::GameView)) << "the press that closed it opened it again";
    EXPECT_TRUE(view.ButtonsBound());
  }
  PauseView* OpenPause(GameView& view) {
    view.btnPause->Press();
    Run(1.0);
    EXPECT_TRUE(Top(UIType::PauseView));
    return View<PauseView>(UIType::PauseView);
  }
};

TEST_F(ScreenBackKeyTest, OnThePlayScreenEachPressOpensOrCancelsTheLeaveConfirmation) {
  GameView* view = OpenGameView();
  ASSERT_NE(view, nullptr);
  // The second round finds the confirmation's view made already.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    OpenAndCancelTheConfirmation(*view);
  }
  EXPECT_EQ(Stack().GetCount(), 1u);
}

TEST_F(ScreenBackKeyTest, OnThePauseDialogThePressResumesThePlay) {
  GameView* view = OpenGameView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(OpenPause(*view), nullptr);
  Back();
  EXPECT_EQ(CountOnStack(UIType::PauseView), 0);
  Run(1.0);
  EXPECT_TRUE(Top(UIType::GameView));
  EXPECT_EQ(CountOnStack(UIType::ExitAffirmView), 0);
  EXPECT_TRUE(view->ButtonsBound());
}

class ScreenBackKeyPauseLeaveTest : public ScreenBackKeyTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScreenBackKeyPauseLeaveTest, ThePressCancelsThePausesLeaveConfirmationAndThePauseStays) {
  GameView* view = OpenGameView();
  ASSERT_NE(view, nullptr);
  const bool confirmationMadeFirst = GetParam();
  if (confirmationMadeFirst) OpenAndCancelTheConfirmation(*view);
  PauseView* pause = OpenPause(*view);
  ASSERT_NE(pause, nullptr);
  pause->btnOk->Press();
  Run(1.0);
  ASSERT_TRUE(Top(UIType::ExitAffirmView));
  ExpectTheConfirmationsCancelBound();
  EXPECT_FALSE(pause->btnCenter->interactable()) << "covered, the pause dialog takes no press";

  Back();
  EXPECT_EQ(CountOnStack(UIType::ExitAffirmView), 0);
  EXPECT_EQ(CountOnStack(UIType::PauseView), 1) << "the press went on to the pause dialog";
  Run(1.0);
  EXPECT_TRUE(Top(UIType::PauseView));
  EXPECT_TRUE(pause->btnCenter->interactable());
  Back();
  EXPECT_EQ(CountOnStack(UIType::PauseView), 0);
  Run(1.0);
  EXPECT_TRUE(Top(UIType::GameView));
}

INSTANTIATE_TEST_SUITE_P(ViewsMade, ScreenBackKeyPauseLeaveTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ConfirmationFirst" : "PauseFirst"; });

TEST_F(ScreenBackKeyTest, OnTheResultScreenThePressLeavesForHome) {
  auto context = std::make_shared<LevelCompleteContext>();
  context->GameType = GameType::LUMORA;
  context->WorldId = kWorldId;
  context->LevelIndex = 1;
  context->title = "第2关";
  Stack().Push(context);
  Run(1.0);
  auto* view = View<LevelCompleteView>(UIType::LevelCompleteView);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->btnClose.get(), nullptr);
  Back();
  EXPECT_EQ(Stack().GetCount(), 0u);
  EXPECT_EQ(AnalyticsEvents("game_back_home_LevelCompleteView").size(), 1u);
}

}  // namespace
}  // namespace screen_test
