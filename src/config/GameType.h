#pragma once
// Game kinds. LUMORA is the only kind with a configuration.

enum class GameType : int { UNKNOW = -1, LUMORA = 2 };
