#pragma once
// TimeTool: comparisons of calendar times.

#include "platform/core/Clock.h"

class TimeTool {
public:
  // Both times have the same year and the same day of the year (as the times stand, without
  // any zone conversion).
  static bool IsSameDay(const engine::DateTime& dt1, const engine::DateTime& dt2);
};
