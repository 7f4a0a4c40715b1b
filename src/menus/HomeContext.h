#pragma once
// HomeContext: one showing of the home screen (HomeView: the currency bar, the start,
// daily and map buttons, the red packet and battle buttons). It has no fields.

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class HomeContext : public BaseContext {
public:
  HomeContext();
};
