#pragma once
// BackKeyListener: the back key of the whole game, on the object that runs the launch. When
// the key goes down it looks at the topmost context that is not a tip: a battle screen is
// popped with resume; in the game scene nothing more happens (the game screen handles the key
// itself); anywhere else the exit confirmation is pushed, whose ok quits the app. An empty
// stack counts as a non-battle screen.
//
// The tips, battle screens, scene manager and dialogs come from other modules; they install
// their parts through SetHooks. Missing parts mean: no tips, no battle screens, not in the
// game scene, no confirmation.

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "ui/BaseContext.h"

class BackKeyListener : public engine::Component {
public:
  struct ExitAffirm {
    std::string title;
    std::string content;
    std::string okText;
    std::string centerText;
    std::function<void()> onOk;
  };
  struct Hooks {
    // The topmost context that is not a tip (ContextManager::PeekOrNull<TipContext>()).
    std::function<std::shared_ptr<BaseContext>()> peekBelowTips;
    std::function<bool(const BaseContext&)> isBattleContext;
    std::function<bool()> isGameScene;
    // Pushes a dialog context for ExitAffirmView.
    std::function<void(ExitAffirm)> pushExitAffirm;
  };

  static constexpr const char* EXIT_TITLE = "退出游戏";
  static constexpr const char* EXIT_CONTENT = "确定退出游戏吗？";
  static constexpr const char* EXIT_OK = "退出游戏";
  static constexpr const char* EXIT_CENTER = "继续游戏";

  static void SetHooks(Hooks hooks);

  // What a press of the back key does.
  static void OnBackKey();

  std::string TypeName() const override { return "BackKeyListener"; }

protected:
  void Update() override;
};
