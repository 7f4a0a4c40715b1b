#pragma once
// LauncherContext: the context of the launcher's descriptor. The launcher screen is driven
// by the launch itself (LauncherView), never pushed on the view stack; the context exists so
// that the descriptor has one, like every other view.

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class LauncherContext : public BaseContext {
public:
  LauncherContext() : BaseContext(UIType::LauncherView) {}
};
