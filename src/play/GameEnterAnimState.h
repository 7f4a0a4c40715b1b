#pragma once
// GameEnterAnimState: placed beside the Animator of the play screen's entry animation. When
// a state of that animator ends (the named state only, when "state" is set), and the flow
// manager's autoUseHint is on, it gives the automatic hint: GameMgr::DoHint("Click_Push").
//
//   template settings: {"type": "GameEnterAnimState", "state": "Enter"}

#include <string>

#include "platform/core/Delegate.h"
#include "platform/scene/Component.h"

class GameEnterAnimState : public engine::Component {
public:
  std::string TypeName() const override { return "GameEnterAnimState"; }

  // The state to wait for; empty: any state of the animator.
  std::string stateName;

  // What the end of the state does; the animator calls it, a view may call it as well.
  void OnStateExit(const std::string& state);

  // Makes the component known to templates by its type name.
  static void Register();

protected:
  void Start() override;
  void OnDestroy() override;

private:
  void OnAnimatorStateEnd(int layer, const std::string& state);
  bool listening_ = false;
};
