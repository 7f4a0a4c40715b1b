/*
 * Looks up a video source's name by its number; a negative number wraps past the table and prints
 * as digits.
 */
#include "ads/VideoClickFrom.h"

#include <array>

std::string ToString(VideoClickFrom from) {
  static constexpr std::array<const char*, 4> kNames = {"none", "gamepage", "level_complete", "daily_complete"};
  const auto index = static_cast<std::size_t>(from);
  return index < kNames.size() ? kNames[index] : std::to_string(static_cast<int>(from));
}
