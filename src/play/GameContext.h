#pragma once
// The play screen's context: one showing of GameView over a level in play.

#include <string>

#include "ui/BaseContext.h"

class GameContext : public BaseContext {
public:
  GameContext() : BaseContext(UIType::GameView) {}
  explicit GameContext(std::string levelTitle) : BaseContext(UIType::GameView), title(std::move(levelTitle)) {}

  // Shown in the bar; empty means the level name is shown.
  std::string title;
};
