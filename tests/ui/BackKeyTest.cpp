/*
 * Presses the back key through injected input and checks what the listener and key-bound buttons
 * make of it. BackKeyListener learns about the game only through four hooks: the tip on top,
 * whether a context is the battle, whether the game scene runs, and how to ask for confirmation
 * before exiting. The first fixture replaces them with recorders; HomeBackKeyTest at the end
 * connects them to the real exit dialog. The hooks are set before the listener is created and
 * cleared in TearDown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ContentDialogs.h"
#include "ViewStackFixture.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/Template.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/input/Input.h"
#include "ui/BackKeyListener.h"
#include "ui/ClickEventBinding.h"
#include "ui/DialogContext.h"

namespace viewstack_test {
namespace {

// A type of its own, because the hook recognizes the battle by dynamic_cast and not by its view.
struct BattleContext : TaggedContext {
  BattleContext() : TaggedContext(UIType::BattleMainView, 9) {}
};
// Shares DialogView with other dialogs; the listener finds it by its type through PeekOrNull.
struct TipContext : TaggedContext {
  TipContext() : TaggedContext(UIType::DialogView, 8) {}
};

class BackKeyTest : public ViewStackTest {
protected:
  void SetUp() override {
    ViewStackTest::SetUp();
    AddView(UIType::HomeView);
    AddView(UIType::BattleMainView);
    AddView(UIType::DialogView);
    BackKeyListener::SetHooks({
        [this] { return Stack().PeekOrNull<TipContext>(); },
        [](const BaseContext& c) { return dynamic_cast<const BattleContext*>(&c) != nullptr; },
        [this] { return inGame; },
        [this](BackKeyListener::ExitAffirm affirm) { affirms.push_back(std::move(affirm)); },
    });
    // The listener is a component, so it reacts only while frames run; the first frame lets it
    // start.
    engine::Node::Create("GameLaunch")->AddComponent<BackKeyListener>();
    Frames(1);
  }
  void TearDown() override {
    // The hooks capture this fixture and must be gone before it is.
    BackKeyListener::SetHooks({});
    ViewStackTest::TearDown();
  }
  // The injected key is seen only in the next frame, which is why one is run here.
  void PressBack() {
    engine::Input::InjectBackKey();
    Frames(1);
  }

  bool inGame = false;
  std::vector<BackKeyListener::ExitAffirm> affirms;
};

TEST_F(BackKeyTest, WhatTheBackKeyDoesDependsOnTheTopAndTheScene) {
  // What is pushed above the home view; Empty leaves out the home view as well.
  enum class Top { Empty, Home, Battle, BattleUnderATip };
  struct Case {
    const char* name;
    Top top;
    bool inGame;
    std::size_t stackAfter;
    bool affirmed;
  };
  for (const Case& c : {Case{"empty stack", Top::Empty, false, 0, true}, Case{"home", Top::Home, false, 1, true},
                        Case{"home in the game scene", Top::Home, true, 1, false},
                        Case{"battle", Top::Battle, false, 1, false},
                        Case{"battle in game", Top::Battle, true, 1, false},
                        Case{"battle under a tip", Top::BattleUnderATip, false, 2, false}}) {
    SCOPED_TRACE(c.name);
    // All cases share one listener and one stack, so each starts by clearing what the last one
    // left.
    Stack().PopAll();
    affirms.clear();
    inGame = c.inGame;
    if (c.top != Top::Empty) Stack().Push(std::make_shared<HomeContext>());
    if (c.top == Top::Battle || c.top == Top::BattleUnderATip) Stack().Push(std::make_shared<BattleContext>());
    if (c.top == Top::BattleUnderATip) Stack().Push(std::make_shared<TipContext>());
    PressBack();
    // In "battle under a tip" three contexts are pushed and two remain. The battle is the one that
    // is gone, although the tip was on top of it.
    EXPECT_EQ(Stack().GetCount(), c.stackAfter);
    EXPECT_EQ(Stack().GetUIType(UIType::BattleMainView), nullptr);
    // Only an empty stack or the home view outside the game scene asks to exit.
    ASSERT_EQ(affirms.size(), c.affirmed ? 1u : 0u);
  }
}

TEST_F(BackKeyTest, TheExitConfirmationsOkQuits) {
  PressBack();
  ASSERT_EQ(affirms.size(), 1u);
  const auto& affirm = affirms[0];
  EXPECT_EQ(affirm.title, "退出游戏");
  EXPECT_EQ(affirm.content, "确定退出游戏吗？");
  EXPECT_EQ(affirm.okText, "退出游戏");
  EXPECT_EQ(affirm.centerText, "继续游戏");
  // Asking alone must not quit; only the confirmation's onOk does.
  EXPECT_FALSE(engine::FrameLoop::QuitRequested());
  affirm.onOk();
  EXPECT_TRUE(engine::FrameLoop::QuitRequested());
}

TEST_F(BackKeyTest, NothingHappensWithoutTheKey) {
  // The listener runs for three frames without input and must not ask for anything.
  Frames(3);
  EXPECT_TRUE(affirms.empty());
}

TEST_F(BackKeyTest, ABoundKeyClicksItsButtonWhileItIsInteractable) {
  // "Close" is clicked by a binding on another node that names it in keyButton and, with no
  // keyCode, follows the back key. "Ok" has its binding on the same node, set to key code 13,
  // which is Return.
  AddRaw(UIType::PauseView, R"({"root": {"children": [
      {"name": "Close", "components": [{"type": "Button"}]},
      {"name": "Binder", "components": [{"type": "ClickEventBinding", "keyButton": "Close"}]},
      {"name": "Ok", "components": [{"type": "Button"}, {"type": "ClickEventBinding", "keyCode": 13}]}]}})");
  engine::Node* root = engine::Templates::Instantiate(UIType::PauseView.Path + ".prefab");
  ASSERT_NE(root, nullptr);
  auto* close = root->Find("Close")->GetComponent<engine::Button>();
  auto* ok = root->Find("Ok")->GetComponent<engine::Button>();
  int closes = 0;
  int oks = 0;
  close->onClick.Add([&] { ++closes; });
  ok->onClick.Add([&] { ++oks; });
  Frames(1);

  // An injected back key is a complete press, so a single frame is enough for the click. Return is
  // injected below as separate press and release.
  PressBack();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(oks, 0);
  engine::Input::InjectKey(engine::KeyCode::Return, true);
  Frames(1);
  EXPECT_EQ(oks, 0);  // fires on release
  engine::Input::InjectKey(engine::KeyCode::Return, false);
  Frames(1);
  EXPECT_EQ(oks, 1);

  close->SetInteractable(false);
  PressBack();
  // The count stays at 1: a disabled button ignores its key.
  EXPECT_EQ(closes, 1);
}

// A component that shows a node when the back key goes down.
struct ShowOnBack : engine::Component {
  // Set by the test once the view exists; while it is empty, the press shows nothing.
  engine::Ref<engine::Node> shown;
  void Update() override {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
      if (engine::Node* n = shown.get()) n->SetActive(true);
  }
};

TEST_F(BackKeyTest, AButtonShownByThePressItselfDoesNotTakeItsRelease) {
  // Made first, the shower runs before the binding in every frame: the binding sees the
  // release of the very press that showed it.
  auto* shower = engine::Node::Create("Shower")->AddComponent<ShowOnBack>();
  AddRaw(UIType::PauseView, R"({"root": {"children": [
      {"name": "Close", "components": [{"type": "Button"}, {"type": "ClickEventBinding"}]}]}})");
  engine::Node* root = engine::Templates::Instantiate(UIType::PauseView.Path + ".prefab");
  ASSERT_NE(root, nullptr);
  int closes = 0;
  root->Find("Close")->GetComponent<engine::Button>()->onClick.Add([&] { ++closes; });
  // One frame runs while the button is visible, before it is hidden, so its binding is not brand
  // new when the press shows it again.
  Frames(1);
  root->SetActive(false);
  shower->shown = root;
  Frames(1);

  PressBack();
  ASSERT_TRUE(root->activeSelf());
  EXPECT_EQ(closes, 0) << "the press that showed the button clicked it";
  // The view is already visible when this press begins, so now the release counts as a click.
  PressBack();
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace viewstack_test

namespace {

// At home, with the content package's exit confirmation and the back-key listener set up as
// the game sets them up: a press opens the confirmation, the next one cancels it ("继续游戏")
// and the game goes on.
class HomeBackKeyTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    // Needs the real dialogs from the content package; without them the tests here cannot run and
    // stop at once.
    ASSERT_TRUE(testsupport::UseContentDialogs());
    // The tip and battle hooks stay empty and the scene hook says that no game is running, so a
    // press on the empty stack asks for confirmation.
    BackKeyListener::SetHooks({{}, {}, [] { return false; }, [](BackKeyListener::ExitAffirm affirm) {
                                 DialogContext::PushExitAffirm(std::move(affirm.title), std::move(affirm.content),
                                                               std::move(affirm.onOk), {}, std::move(affirm.okText),
                                                               std::move(affirm.centerText));
                               }});
    engine::Node::Create("GameLaunch")->AddComponent<BackKeyListener>();
    Frames(1);
  }
  void TearDown() override {
    BackKeyListener::SetHooks({});
    HostTest::TearDown();
  }
  void PressBack() {
    engine::Input::InjectBackKey();
    Frames(1);
  }
  static bool ConfirmationOnTop() {
    auto top = ContextManager::Instance().PeekOrNull();
    // View types are compared by address: the context must refer to this very constant, not to a
    // copy with the same name.
    return top && &top->ViewType() == &UIType::ExitAffirmView;
  }
};

TEST_F(HomeBackKeyTest, OnePressOpensTheExitConfirmationAndTheNextCancelsIt) {
  // The second round finds the confirmation's view made already.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    PressBack();
    ASSERT_TRUE(ConfirmationOnTop());
    EXPECT_TRUE(DialogContext::isOpenExit);
    // A second of frames gives a late reaction to the same press time to show.
    Run(1.0);
    ASSERT_TRUE(ConfirmationOnTop()) << "the press that opened it closed it too";

    PressBack();
    // The confirmation must be taken off the stack, not covered by a second one.
    EXPECT_EQ(ContextManager::Instance().GetCount(), 0u);
    EXPECT_FALSE(DialogContext::isOpenExit);
    Run(1.0);
    EXPECT_EQ(ContextManager::Instance().GetCount(), 0u) << "the press that closed it opened it again";
    // The closed view is kept under the canvas, only inactive, which is why the second round finds
    // it ready made.
    engine::Node* view = UIManager::Instance().GetCanvasRoot()->Find(UIType::ExitAffirmView.Name);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->activeSelf());
    // Cancelling must never lead to quitting.
    EXPECT_FALSE(engine::FrameLoop::QuitRequested());
  }
}

}  // namespace
