/*
 * Day numbers repeat every year, so the year must match too.
 */
#include "cash/TimeTool.h"

bool TimeTool::IsSameDay(const engine::DateTime& dt1, const engine::DateTime& dt2) {
  return dt1.Year() == dt2.Year() && dt1.DayOfYear() == dt2.DayOfYear();
}
