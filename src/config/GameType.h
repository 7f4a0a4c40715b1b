#pragma once
// Game kinds. LUMORA is the only kind with a configuration.

#include <string>

enum class GameType : int { UNKNOW = -1, LUMORA = 2 };

// The kind's name as logs, records and messages show it; a value without a name shows its
// number.
inline std::string GameTypeName(GameType type) {
  switch (type) {
    case GameType::UNKNOW: return "UNKNOW";
    case GameType::LUMORA: return "LUMORA";
  }
  return std::to_string(static_cast<int>(type));
}
