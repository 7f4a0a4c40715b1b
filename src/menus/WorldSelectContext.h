#pragma once
// WorldSelectContext: one showing of the world map (WorldSelectView). newAchSectionId names a
// world that has just been reached, to scroll to and celebrate with fireworks; -1 is none.

#include <cstdint>

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class WorldSelectContext : public BaseContext {
public:
  std::int32_t newAchSectionId = -1;

  explicit WorldSelectContext(std::int32_t newAchSectionId = -1);
};
