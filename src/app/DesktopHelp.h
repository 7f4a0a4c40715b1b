#pragma once
// The desktop window's controls, shown once: on the first start in a window an overlay lists
// what the mouse and keys do (a tap finds, Ctrl-drag or the wheel zooms, Escape goes back).
// Any tap, wheel step or key dismisses it; a value in the engine's settings store keeps it
// from showing again. Headless runs never show it.

#include "platform/scene/Component.h"

namespace app {

class DesktopHelp : public engine::Component {
public:
  static constexpr const char* kTemplate = "View/DesktopHelp.prefab";
  static constexpr const char* kShownKey = "desktop_help_shown";

  std::string TypeName() const override { return "DesktopHelp"; }

  // Puts the overlay over every screen unless it was shown before; true when it did.
  static bool ShowOnce();
  static void Register();

protected:
  void Update() override;

private:
  void Dismiss();
  bool dismissed_ = false;
};

}  // namespace app
