/*
 * Subscribes to the end of animator states in Start and unsubscribes in OnDestroy, with listening_
 * recording whether there is a subscription to take back. Each state end passes through
 * OnStateExit, which filters by name and then asks the game manager for a hint.
 */
#include "play/GameEnterAnimState.h"
#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "play/GameMgr.h"

void GameEnterAnimState::Start() {
  // A second Start must not add the delegate twice, or one state end would give two hints.
  if (listening_) return;
  if (auto* animator = node()->GetComponent<engine::Animator>()) {
    animator->onStateEnd.Add(engine::Delegate<void(int, const std::string&)>(this, &GameEnterAnimState::OnAnimatorStateEnd));
    listening_ = true;
  }
}

void GameEnterAnimState::OnDestroy() {
  if (!listening_) return;
  if (auto* animator = node()->GetComponent<engine::Animator>())
    animator->onStateEnd.Remove(engine::Delegate<void(int, const std::string&)>(this, &GameEnterAnimState::OnAnimatorStateEnd));
  listening_ = false;
}

void GameEnterAnimState::OnAnimatorStateEnd(int, const std::string& state) { OnStateExit(state); }

void GameEnterAnimState::OnStateExit(const std::string& state) {
  if (!stateName.empty() && state != stateName) return;
  // Checking HasInstance first means an animation that ends without a manager is ignored.
  if (GameMgr::HasInstance() && GameMgr::Instance().autoUseHint) GameMgr::Instance().DoHint("Click_Push");
}

void GameEnterAnimState::Register() {
  engine::ComponentRegistry::Register<GameEnterAnimState>(
      "GameEnterAnimState", [](GameEnterAnimState& self, const nlohmann::json& settings, const engine::TemplateReader&) {
        if (settings.contains("state")) self.stateName = settings.at("state").get<std::string>();
      });
}
