#pragma once
// RedPackageButton: the red packet button placed on the game, home, result and daily screens.
//
// The red packet screens are not built yet. The button has no behaviour of
// its own; RedPacketManager hides it while the cash feature is not working (always, so far).
// Templates name it "RedPackageButton" once RegisterRedPackageButton() has run.

#include <string>

#include "platform/scene/Component.h"

class RedPackageButton : public engine::Component {
public:
  std::string TypeName() const override { return "RedPackageButton"; }
};

void RegisterRedPackageButton();
