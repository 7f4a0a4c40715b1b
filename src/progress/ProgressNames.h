#pragma once
// The names of game kinds as the progress log lines print them ("LUMORA").

#include "config/GameType.h"

namespace progress {

inline const char* KindName(GameType type) {
  switch (type) {
    case GameType::UNKNOW: return "UNKNOW";
    case GameType::LUMORA: return "LUMORA";
  }
  return "UNKNOW";
}

}  // namespace progress
