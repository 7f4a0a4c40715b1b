#pragma once
// HomeStartButton: the start button of the home scene, which goes straight into the player's
// current level. Until the home screen (HomeView, with its currency bar, daily and red packet
// buttons) is built, the home scene shows a plain start screen with this button, so that a
// player who comes home can always play on. The start action is the home screen's own:
// refused without vitality (the tip "体力不足!") and taken once per showing.
//
// Template settings: none; the button is the Button on the same node.

#include <string>

#include "platform/scene/Component.h"

class HomeStartButton : public engine::Component {
public:
  bool isStartGame = false;

  void OnClickButton_start();

  std::string TypeName() const override { return "HomeStartButton"; }

protected:
  void Awake() override;
  void OnEnable() override { isStartGame = false; }
};

