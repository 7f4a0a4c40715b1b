#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ViewStackFixture.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/Template.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/input/Input.h"
#include "ui/BackKeyListener.h"
#include "ui/ClickEventBinding.h"

namespace viewstack_test {
namespace {

struct BattleContext : TaggedContext {
  BattleContext() : TaggedContext(UIType::BattleMainView, 9) {}
};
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
    engine::Node::Create("GameLaunch")->AddComponent<BackKeyListener>();
    Frames(1);
  }
  void TearDown() override {
    BackKeyListener::SetHooks({});
    ViewStackTest::TearDown();
  }
  void PressBack() {
    engine::Input::InjectBackKey();
    Frames(1);
  }

  bool inGame = false;
  std::vector<BackKeyListener::ExitAffirm> affirms;
};

TEST_F(BackKeyTest, WhatTheBackKeyDoesDependsOnTheTopAndTheScene) {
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
    Stack().PopAll();
    affirms.clear();
    inGame = c.inGame;
    if (c.top != Top::Empty) Stack().Push(std::make_shared<HomeContext>());
    if (c.top == Top::Battle || c.top == Top::BattleUnderATip) Stack().Push(std::make_shared<BattleContext>());
    if (c.top == Top::BattleUnderATip) Stack().Push(std::make_shared<TipContext>());
    PressBack();
    EXPECT_EQ(Stack().GetCount(), c.stackAfter);
    EXPECT_EQ(Stack().GetUIType(UIType::BattleMainView), nullptr);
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
  EXPECT_FALSE(engine::FrameLoop::QuitRequested());
  affirm.onOk();
  EXPECT_TRUE(engine::FrameLoop::QuitRequested());
}

TEST_F(BackKeyTest, NothingHappensWithoutTheKey) {
  Frames(3);
  EXPECT_TRUE(affirms.empty());
}

TEST_F(BackKeyTest, ABoundKeyClicksItsButtonWhileItIsInteractable) {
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
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace viewstack_test
