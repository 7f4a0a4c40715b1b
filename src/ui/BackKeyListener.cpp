/*
 * Polls for Escape and hands a press to OnBackKey, which asks the installed hooks in a fixed order
 * and stops at the first case that applies.
 */
#include "ui/BackKeyListener.h"

#include "platform/core/FrameLoop.h"
#include "platform/widgets/input/Input.h"
#include "ui/ContextManager.h"

namespace {

BackKeyListener::Hooks& Installed() {
  static BackKeyListener::Hooks hooks;
  return hooks;
}

}  // namespace

void BackKeyListener::SetHooks(Hooks hooks) { Installed() = std::move(hooks); }

void BackKeyListener::OnBackKey() {
  const Hooks& hooks = Installed();
  // Without the peek hook the plain top of the stack is used, tips included.
  auto top = hooks.peekBelowTips ? hooks.peekBelowTips() : ContextManager::Instance().PeekOrNull();
  if (top && hooks.isBattleContext && hooks.isBattleContext(*top)) {
    ContextManager::Instance().Pop(top->ViewType(), true);
    return;
  }
  // Tested after the battle check, so a battle screen on top is popped even in the game scene.
  if (hooks.isGameScene && hooks.isGameScene()) return;
  if (hooks.pushExitAffirm)
    hooks.pushExitAffirm(
        ExitAffirm{EXIT_TITLE, EXIT_CONTENT, EXIT_OK, EXIT_CENTER, [] { engine::FrameLoop::RequestQuit(); }});
}

void BackKeyListener::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();
}
