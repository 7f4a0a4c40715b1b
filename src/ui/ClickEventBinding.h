#pragma once
// ClickEventBinding: binds a key to a button; each frame the key is released while the
// button is interactable, the button's click fires (a back key bound to a close button).
// A release in the frame the binding was enabled is not taken: the key goes down and up in
// one frame, and the press that showed a dialog must not also close it.
//
// Template settings: "keyCode" (a key number, default the back key 27) and "keyButton" (path
// of a node with a Button; default the button on this node).

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/input/Input.h"

class ClickEventBinding : public engine::Component {
public:
  engine::KeyCode keyCode = engine::KeyCode::Escape;
  engine::Ref<engine::Button> keyButton;

  std::string TypeName() const override { return "ClickEventBinding"; }

protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

private:
  // engine::Time::frameCount() when the binding was last enabled.
  std::int64_t enabledFrame_ = -1;
};

void RegisterClickEventBinding();
