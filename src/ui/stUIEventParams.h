#pragma once
// The one parameter record of the UI event bus, copied into each event. A dispatcher starts
// from a default (all-zero) record and fills only the fields its event uses.

#include <cstdint>
#include <string>

#include "config/GameType.h"
#include "platform/core/Clock.h"
#include "platform/core/Math.h"
#include "ui/CutoutConfig.h"

struct stUIEventParams {
  bool isGameScene = false;
  std::int32_t int_param1 = 0;
  std::int32_t int_param2 = 0;
  std::int64_t long_param1 = 0;
  std::int64_t long_param2 = 0;
  engine::DateTime dateTime_param1;
  engine::DateTime dateTime_param2;
  std::string str_param1;
  std::string str_gameType;
  bool bool_param1 = false;
  bool bool_param2 = false;
  float float_param1 = 0;
  GameType gameType{};
  engine::Color color_param1;
  CutoutConfig cutoutConfig_param1;
  std::string source;
};
