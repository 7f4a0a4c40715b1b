#pragma once
// HomeContext: one showing of the home screen (HomeView). It has no fields.
//
// The home screen's own widgets (currency bar, daily and red packet buttons, the world
// map) are not built yet: its view (View/HomeView) is an empty full-screen view over the
// home scene, whose start button is what the player uses, so the stack holds the home
// context as the flow expects and nothing claims more is shown.

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class HomeContext : public BaseContext {
public:
  HomeContext();
};
