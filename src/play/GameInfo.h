#pragma once
// The mode and position of the current play, as the game-kind manager keeps it.

#include <cstdint>

class GameInfo {
public:
  enum class MODE : std::int32_t { Normal = 0, Daily = 1 };

  std::int32_t worldId = 0;
  std::int32_t levelIndex = 0;
  MODE mode = MODE::Normal;

  void SetGameInfo(std::int32_t worldId_, std::int32_t levelIndex_, MODE mode_) {
    worldId = worldId_;
    levelIndex = levelIndex_;
    mode = mode_;
  }
};
