#pragma once
// LevelSelectContext: one showing of the level grid of the current world (LevelSelectView).
// It has no fields.

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class LevelSelectContext : public BaseContext {
public:
  LevelSelectContext();
};
