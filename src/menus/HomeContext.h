#pragma once
// HomeContext: one showing of the home screen (HomeView). It has no fields.
//
// The home screen itself is not built yet. There is no HomeView template,
// so pushing a HomeContext is refused by the view stack (it is taken off again at once and
// the view below is resumed); nothing claims the home screen is shown.

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class HomeContext : public BaseContext {
public:
  HomeContext();
};
