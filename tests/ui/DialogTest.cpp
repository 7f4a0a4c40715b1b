/*
 * Checks what closing a dialog does: one choice is reported, once, either as the exit animation
 * starts or after it ends, depending on the context's `isExitAnimCall`. The dialogs use small
 * templates with clips of known length, so a test can step time to just before or just after the
 * end of an animation. Five ways of closing go through the `Close` helper; the ok button gives the
 * ok choice and the other four give the centre choice. `DialogContext::isOpenExit` is static and
 * shared by all tests, so it is reset around each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DialogFixture.h"
#include "platform/core/Log.h"
#include "ui/DialogContext.h"
#include "ui/DialogView.h"

namespace dialog_test {
namespace {

using ::DialogContext;

constexpr float kEnter = 0.2f;
// Tests step around this length: 0.4 is still inside the exit animation, and 0.4 + 0.15 = 0.55 is
// past it.
constexpr float kExit = 0.5f;

// These are bare JSON members, as AddAnimated puts the braces around them. Each value is a node
// path that must exist in `kDialogChildren`.
const std::string kDialogComponent =
    R"("type": "DialogView", "btnOk": "Ok", "btnCenter": "Center", "txtTitle": "Title", "txtContent": "Content",)"
    R"( "txtOk": "Ok/Label", "txtCenter": "Center/Label", "maskBtn": "Mask", "closeBtn": "Close")";

// The child has to be called "Label", because the component finds the button texts at "Ok/Label"
// and "Center/Label".
std::string LabelledButton(const std::string& name) {
  return R"({"name": ")" + name +
         R"(", "components": [{"type": "Button"}], "children": [{"name": "Label", "components": [{"type": "Text"}]}]})";
}

// A comma-separated list without brackets: AddAnimated appends it to the children array after
// "Panel".
const std::string kDialogChildren = LabelledButton("Ok") + ", " + LabelledButton("Center") + ", " +
                                    R"({"name": "Title", "components": [{"type": "Text"}]}, )"
                                    R"({"name": "Content", "components": [{"type": "Text"}]}, )"
                                    R"({"name": "Mask", "components": [{"type": "Button"}]}, )"
                                    R"({"name": "Close", "components": [{"type": "Button"}]})";

enum class Closing { Ok, Center, Mask, Close, Pop };

const char* Name(Closing c) {
  switch (c) {
    case Closing::Ok: return "ok button";
    case Closing::Center: return "centre button";
    case Closing::Mask: return "mask";
    case Closing::Close: return "close button";
    case Closing::Pop: return "Pop";
  }
  return "?";
}

class DialogTest : public DialogStackTest {
protected:
  void SetUp() override {
    DialogStackTest::SetUp();
    DialogContext::isOpenExit = false;
    AddAnimated(UIType::DialogView, kDialogComponent, kEnter, kExit, kDialogChildren);
    AddAnimated(UIType::ExitAffirmView, kDialogComponent, kEnter, kExit, kDialogChildren);
  }
  void TearDown() override {
    DialogContext::isOpenExit = false;
    DialogStackTest::TearDown();
  }

  // Gives null when the view is of another class, so callers assert the result.
  DialogView* Dialog(const UIType& type = UIType::DialogView) { return dynamic_cast<DialogView*>(View(type)); }

  void Close(Closing how, const UIType& type = UIType::DialogView) {
    DialogView* view = Dialog(type);
    ASSERT_NE(view, nullptr);
    switch (how) {
      case Closing::Ok: view->btnOk->Press(); break;
      case Closing::Center: view->btnCenter->Press(); break;
      case Closing::Mask: view->mMaskBtn->Press(); break;
      case Closing::Close: view->mCloseBtn->Press(); break;
      // The only way that touches no widget; the stack itself starts the exit.
      case Closing::Pop: Stack().Pop(type, true); break;
    }
  }
};

TEST_F(DialogTest, OneClosingCallsExactlyOneCallbackOnceBeforeOrAfterTheExitAnimation) {
  for (bool afterAnimation : {true, false}) {
    for (Closing how : {Closing::Ok, Closing::Center, Closing::Mask, Closing::Close, Closing::Pop}) {
      SCOPED_TRACE(std::string(Name(how)) + (afterAnimation ? ", after the animation" : ", as the exit starts"));
      int ok = 0;
      int center = 0;
      bool shownAtCallback = false;
      engine::Node* node = nullptr;
      // `node` is captured by reference because it is known only after the push, while the
      // callbacks are built before it.
      auto note = [&](int& count) {
        ++count;
        shownAtCallback = node->activeSelf();
      };
      auto context = std::make_shared<DialogContext>(
          "title", "content", [&] { note(ok); }, [&] { note(center); });
      context->isExitAnimCall = afterAnimation;
      Stack().Push(context);
      node = ViewNode(UIType::DialogView);
      ASSERT_NE(node, nullptr);
      // Gets past the enter clip: 0.25 against a length of 0.2.
      Run(kEnter + 0.05);

      Close(how);
      // A second tap during the exit animation changes nothing.
      Dialog()->btnOk->Press();
      Dialog()->btnCenter->Press();
      const int wantOk = how == Closing::Ok ? 1 : 0;
      // Every way of closing other than the ok button counts as the centre choice.
      const int wantCenter = 1 - wantOk;
      if (afterAnimation) {
        EXPECT_EQ(ok + center, 0);
        // 0.4 of the 0.5 has passed, so the choice must still be held back.
        Run(kExit - 0.1);
        EXPECT_EQ(ok + center, 0);
        Run(0.15);
        // In this mode the view is already hidden when the callback runs.
        EXPECT_FALSE(shownAtCallback);
      } else {
        // No time has run since Close, so the callback came from within it, with the dialog still
        // on screen.
        EXPECT_TRUE(shownAtCallback);
      }
      EXPECT_EQ(ok, wantOk);
      EXPECT_EQ(center, wantCenter);
      // A further second would bring out a late second call.
      Run(1);
      EXPECT_EQ(ok, wantOk);
      EXPECT_EQ(center, wantCenter);
      EXPECT_FALSE(node->activeSelf());
      EXPECT_EQ(Stack().GetCount(), 0u);
    }
  }
}

TEST_F(DialogTest, EnteringShowsTheTextsAndLogsTheButtonTexts) {
  engine::LogCapture log;
  auto context = std::make_shared<DialogContext>("标题", "内容");
  EXPECT_EQ(context->okText, "确定");
  EXPECT_EQ(context->centerText, "取消");
  EXPECT_TRUE(context->isExitAnimCall);
  EXPECT_EQ(&context->ViewType(), &UIType::DialogView);
  // Set before the push, because the view takes the texts over when it is entered.
  context->okText = "好的";
  Stack().Push(context);
  DialogView* view = Dialog();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->txtTitle->text(), "标题");
  EXPECT_EQ(view->txtContent->text(), "内容");
  EXPECT_EQ(view->txtOk->text(), "好的");
  EXPECT_EQ(view->txtCenter->text(), "取消");
  EXPECT_TRUE(log.Contains("好的 取消"));
  EXPECT_TRUE(view->btnOk->interactable());
  Close(Closing::Ok);
  // The buttons are disabled as soon as the exit starts, not when it ends.
  EXPECT_FALSE(view->btnOk->interactable());
  EXPECT_FALSE(view->btnCenter->interactable());
}

TEST_F(DialogTest, ADialogWithoutButtonsOrLabelsClosesByPopAsTheCentreChoice) {
  // No widget is bound here, so the view has to enter and exit with all its buttons and labels
  // null.
  AddAnimated(UIType::RedCommonDialog, R"("type": "DialogView")", kEnter, kExit);
  int ok = 0;
  int center = 0;
  Stack().Push(std::make_shared<DialogContext>("t", "c", [&] { ++ok; }, [&] { ++center; }, UIType::RedCommonDialog));
  Run(kEnter);
  Stack().Pop(UIType::RedCommonDialog, true);
  Run(kExit + 0.1);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(center, 1);
}

TEST_F(DialogTest, EnteringAgainDuringTheExitAnimationStillCallsTheFirstChoiceOnce) {
  int firstOk = 0, firstCenter = 0, secondOk = 0, secondCenter = 0;
  Stack().Push(std::make_shared<DialogContext>("one", "", [&] { ++firstOk; }, [&] { ++firstCenter; }));
  Run(kEnter);
  Close(Closing::Ok);
  Run(kExit / 2);
  // The choice is still waiting for the exit animation, with half of its 0.5 gone.
  EXPECT_EQ(firstOk, 0);
  Stack().Push(std::make_shared<DialogContext>("two", "", [&] { ++secondOk; }, [&] { ++secondCenter; }));
  // The push itself delivers the waiting choice, since the same view object is about to serve the
  // second context.
  EXPECT_EQ(firstOk, 1);
  EXPECT_EQ(Dialog()->txtTitle->text(), "two");
  // With the 0.25 already run this makes 0.75, past the point where the first exit would have
  // hidden the view.
  Run(kExit);
  EXPECT_TRUE(ViewNode(UIType::DialogView)->activeSelf());
  Close(Closing::Center);
  Run(kExit + 0.1);
  EXPECT_EQ(firstOk, 1);
  EXPECT_EQ(firstCenter, 0);
  EXPECT_EQ(secondOk, 0);
  EXPECT_EQ(secondCenter, 1);
}

TEST_F(DialogTest, PushDialogCallsBackAsTheExitStartsSoTheCallbackCanShowTheNextDialog) {
  int nextCenter = 0;
  int firstCalls = 0;
  auto first = DialogContext::PushDialog("one", "", [&] {
    ++firstCalls;
    // At this moment the first context must already be off the stack; if it were still on top,
    // this push would re-enter it and drop the new dialog.
    DialogContext::PushDialog("two", "", {}, [&] { ++nextCenter; });
  });
  EXPECT_FALSE(first->isExitAnimCall);
  EXPECT_EQ(&first->ViewType(), &UIType::DialogView);
  Run(kEnter);
  Close(Closing::Ok);
  // Checked before any time is run, as PushDialog has the choice reported when the exit starts.
  EXPECT_EQ(firstCalls, 1);
  Run(kExit + 0.1);
  // The first exit's end must not hide the dialog the callback opened.
  EXPECT_TRUE(ViewNode(UIType::DialogView)->activeSelf());
  EXPECT_EQ(Dialog()->txtTitle->text(), "two");
  ASSERT_EQ(Stack().GetCount(), 1u);
  Close(Closing::Center);
  Run(kExit + 0.1);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(nextCenter, 1);
  EXPECT_EQ(Stack().GetCount(), 0u);
}

TEST_F(DialogTest, PushDialogTakesTheGivenDescriptor) {
  AddAnimated(UIType::BattleNotifyView, R"("type": "DialogView")", kEnter, kExit);
  auto context = DialogContext::PushDialog("t", "c", {}, {}, &UIType::BattleNotifyView);
  EXPECT_EQ(&context->ViewType(), &UIType::BattleNotifyView);
  EXPECT_EQ(Stack().PeekOrNull(), context);
  EXPECT_NE(dynamic_cast<DialogView*>(View(UIType::BattleNotifyView)), nullptr);
}

TEST_F(DialogTest, TheExitConfirmationClearsItsFlagBeforeEitherChoiceRuns) {
  for (Closing how : {Closing::Ok, Closing::Center, Closing::Mask, Closing::Close, Closing::Pop}) {
    SCOPED_TRACE(Name(how));
    int ok = 0;
    int center = 0;
    // Starts as true, so a callback that never ran would fail the check below.
    bool flagAtCallback = true;
    auto context = DialogContext::PushExitAffirm(
        "退出游戏", "确定退出游戏吗？",
        [&] {
          ++ok;
          flagAtCallback = DialogContext::isOpenExit;
        },
        [&] {
          ++center;
          flagAtCallback = DialogContext::isOpenExit;
        },
        "退出游戏", "继续游戏");
    EXPECT_TRUE(DialogContext::isOpenExit);
    EXPECT_FALSE(context->isExitAnimCall);
    EXPECT_EQ(&context->ViewType(), &UIType::ExitAffirmView);
    DialogView* view = Dialog(UIType::ExitAffirmView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->txtTitle->text(), "退出游戏");
    EXPECT_EQ(view->txtContent->text(), "确定退出游戏吗？");
    EXPECT_EQ(view->txtOk->text(), "退出游戏");
    EXPECT_EQ(view->txtCenter->text(), "继续游戏");
    Run(kEnter);
    Close(how, UIType::ExitAffirmView);
    EXPECT_FALSE(DialogContext::isOpenExit);
    EXPECT_FALSE(flagAtCallback);
    EXPECT_EQ(ok, how == Closing::Ok ? 1 : 0);
    EXPECT_EQ(center, how == Closing::Ok ? 0 : 1);
    // Lets the exit finish, so the next pass opens the confirmation afresh.
    Run(kExit + 0.1);
  }
}

TEST_F(DialogTest, AnExitConfirmationTheStackDoesNotTakeLeavesTheFlagAsItWas) {
  enum class Before { DialogOnTop, ConfirmationOnTop, TemplateMissing };
  struct Case {
    const char* name;
    Before before;
    bool open;  // isOpenExit after the second push
  };
  // The missing template comes before the confirmation is ever shown (views are kept).
  for (const Case& c : {Case{"a dialog is on top", Before::DialogOnTop, false},
                        Case{"its template is missing", Before::TemplateMissing, false},
                        Case{"the confirmation is on top", Before::ConfirmationOnTop, true}}) {
    SCOPED_TRACE(c.name);
    int firstOk = 0;
    switch (c.before) {
      // The confirmation is a DialogContext too, so with this dialog on top the stack keeps the
      // old context and the flag stays false.
      case Before::DialogOnTop: DialogContext::PushDialog("shown", ""); break;
      case Before::ConfirmationOnTop:
        // The previous pass replaced this template with text that cannot be parsed, so it is put
        // back first.
        AddAnimated(UIType::ExitAffirmView, kDialogComponent, kEnter, kExit, kDialogChildren);
        DialogContext::PushExitAffirm("退出游戏", "", [&] { ++firstOk; });
        break;
      case Before::TemplateMissing: AddRaw(UIType::ExitAffirmView, "not a template"); break;
    }
    engine::LogCapture log;
    int ok = 0;
    DialogContext::PushExitAffirm("退出游戏", "确定退出游戏吗？", [&] { ++ok; });
    EXPECT_EQ(DialogContext::isOpenExit, c.open);
    if (c.before == Before::ConfirmationOnTop) {
      Run(kEnter);
      Close(Closing::Ok, UIType::ExitAffirmView);
      // The confirmation already shown is the one that answers; the second push did not replace
      // its callbacks.
      EXPECT_EQ(firstOk, 1);
      EXPECT_FALSE(DialogContext::isOpenExit);
    }
    // The second context was not taken in any of the three cases, so its callback must never run.
    EXPECT_EQ(ok, 0);
    // Empties the stack and lets the exit run out, so the next case starts with no dialog on top.
    Stack().PopAll();
    Run(kExit + 0.1);
  }
}

}  // namespace
}  // namespace dialog_test
