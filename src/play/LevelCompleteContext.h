#pragma once
// The result screen's context: which level ended, how, and the name shown for it.

#include <cstdint>
#include <string>

#include "config/GameType.h"
#include "ui/BaseContext.h"

class LevelCompleteContext : public BaseContext {
public:
  LevelCompleteContext() : BaseContext(UIType::LevelCompleteView) {}

  ::GameType GameType{::GameType::UNKNOW};
  int32_t WorldId{0};
  int32_t LevelIndex{0};
  // The world's progress advanced with this level.
  bool CompletedNewLevel{false};
  std::string title;
  bool isTimeout{false};
};
