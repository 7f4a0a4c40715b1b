// GameUIHooks::Install on the real content: the fly-in sound of a pushed AnimateView, the
// back key (exit confirmation outside a play scene, nothing in one, battle screens popped,
// tips looked through), the button sounds and the tips.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "ContentFixture.h"
#include "audio/ButtonAudio.h"
#include "audio/ButtonAudioIgnore.h"
#include "battle/BattleBaseContext.h"
#include "launch/scenes/GameUIHooks.h"
#include "launch/scenes/SceneMgr.h"
#include "platform/io/Paths.h"
#include "platform/scene/Template.h"
#include "platform/sound/Audio.h"
#include "platform/sound/NullAudioBackend.h"
#include "platform/widgets/Button.h"
#include "ui/AnimateView.h"
#include "ui/BackKeyListener.h"
#include "ui/ContextManager.h"
#include "ui/DialogContext.h"
#include "ui/TipContext.h"
#include "ui/TipsManager.h"
#include "ui/UIManager.h"

namespace launchtest {
namespace {

// A battle screen is not built yet; this template stands for one.
constexpr const char* kBattleTemplate = R"({"root": {"name": "BattleMainView", "components": [{"type": "BaseView"}]}})";

// Starts each test in the home scene with the hooks installed and the stack empty. The template
// source is set after the base SetUp, which would otherwise clear it, and before the scene is
// loaded through it.
class GameUIHooksTest : public ContentTest {
protected:
  void SetUp() override {
    ContentTest::SetUp();
    // Answers the battle view's path with the constant above and reads any other path from the
    // package folder. A file that cannot be opened gives nullopt, meaning no such template.
    engine::Templates::SetSource([](const std::string& path) -> std::optional<std::string> {
      if (path == UIType::BattleMainView.Path + UIManager::TEMPLATE_SUFFIX) return std::string(kBattleTemplate);
      std::ifstream file(engine::Paths::PackagePath() / path, std::ios::binary);
      if (!file) return std::nullopt;
      std::ostringstream text;
      text << file.rdbuf();
      return text.str();
    });
    GameUIHooks::Install();
    Enter(SceneMgr::HOME_SCENE);
    // The back key decides by this name, not by the loaded scene, so tests below turn home into a
    // play scene by assigning it.
    SceneMgr::activeSceneName = SceneMgr::HOME_SCENE;
    UIManager::Instance();
  }
  ContextManager& Stack() { return ContextManager::Instance(); }
  bool ExitAffirmOnTop() {
    auto top = Stack().PeekOrNull<TipContext>();
    // The exit confirmation is a TipContext like an ordinary tip, so the type alone does not tell
    // them apart. View types are compared by address, as each is one shared object.
    return top && &top->ViewType() == &UIType::ExitAffirmView;
  }
  static engine::NullAudioBackend& Backend() { return *engine::Audio::NullBackend(); }
};

TEST_F(GameUIHooksTest, BackKeyOutsideAPlaySceneOpensTheExitConfirmationWithItsFlyInSound) {
  ASSERT_NE(engine::Audio::NullBackend(), nullptr);
  // Forgets sounds started during the set-up, so the count below covers the key press alone.
  Backend().ClearStarts();
  BackKeyListener::OnBackKey();
  EXPECT_TRUE(ExitAffirmOnTop());
  EXPECT_TRUE(DialogContext::isOpenExit);
  // Gives the pushed view time to start its animation and the sound that goes with it.
  Run(0.5);
  int flyIns = 0;
  for (const auto& start : Backend().Starts()) flyIns += start.clip == AnimateView::FLY_IN_SOUND ? 1 : 0;
  // Exactly one: a hook that fired twice would fail here as much as one that never fired.
  EXPECT_EQ(flyIns, 1);
}

TEST_F(GameUIHooksTest, BackKeyInAPlaySceneLeavesTheStackAlone) {
  SceneMgr::activeSceneName = SceneMgr::GAME_SCENE;
  BackKeyListener::OnBackKey();
  // The stack was empty to begin with, so zero means that no confirmation was pushed.
  EXPECT_EQ(Stack().GetCount(), 0u);
}

TEST_F(GameUIHooksTest, BackKeyPopsABattleScreenEvenInAPlayScene) {
  // With the play scene active, an empty stack at the end can only come from the battle screen's
  // own rule.
  SceneMgr::activeSceneName = SceneMgr::GAME_SCENE;
  Stack().Push(std::make_shared<BattleMainContext>(0));
  ASSERT_EQ(Stack().GetCount(), 1u);
  BackKeyListener::OnBackKey();
  EXPECT_EQ(Stack().GetCount(), 0u);
}

TEST_F(GameUIHooksTest, TipsGoToTheTipsManager) {
  ContextManager::PushTip("hello");
  ASSERT_TRUE(TipsManager::HasInstance());
  ASSERT_NE(TipsManager::GetSingleton().curTip, nullptr);
  EXPECT_EQ(TipsManager::GetSingleton().curTip->content, "hello");
}

TEST_F(GameUIHooksTest, BackKeyLooksThroughATipOnTopOfTheStack) {
  Stack().Push(std::make_shared<BattleMainContext>(0));
  Stack().Push(std::make_shared<TipContext>(1, "hello", 2.0f));
  ASSERT_EQ(Stack().GetCount(), 2u);
  BackKeyListener::OnBackKey();
  // The screen below the tip is the one removed. The tip stays, which leaves a count of 1 and not
  // 0.
  EXPECT_EQ(Stack().GetUIType(UIType::BattleMainView), nullptr);
  EXPECT_EQ(Stack().GetCount(), 1u);
}

TEST_F(GameUIHooksTest, ButtonsGetTheirClickSoundUnlessMarkedSilent) {
  engine::Node* root = engine::Node::Create("Buttons");
  engine::Node* plain = engine::Node::Create("Plain", root);
  plain->AddComponent<engine::Button>();
  engine::Node* silent = engine::Node::Create("Silent", root);
  silent->AddComponent<engine::Button>();
  silent->AddComponent<ButtonAudioIgnore>();
  UIManager::Instance().InitButtonAudio(root);
  // The second pass over the same tree must not add another sound component, or one click would
  // sound twice.
  UIManager::Instance().InitButtonAudio(root);
  EXPECT_EQ(plain->GetComponents<ButtonAudio>().size(), 1u);
  EXPECT_EQ(silent->GetComponent<ButtonAudio>(), nullptr);
}

}  // namespace
}  // namespace launchtest
