#pragma once
// VideoClickFrom: where a video button was pressed; the value's name is the coin source.

#include <string>

enum class VideoClickFrom : int { none = 0, gamepage = 1, level_complete = 2, daily_complete = 3 };

// The value's name ("gamepage"); the number as text for a value without a name.
std::string ToString(VideoClickFrom from);
