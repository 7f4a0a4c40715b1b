#pragma once
// The constants of battle mode: the kinds of fight and history entry, and the statuses a
// heartbeat reply reports.

#include <cstdint>

struct BattleDefine {
  static constexpr std::int32_t TYPE_FIGHT = 0;       // a fight against an opponent of the group
  static constexpr std::int32_t TYPE_DELETED = 1;     // a history entry: the player was robbed
  static constexpr std::int32_t TYPE_FIGHT_BACK = 2;  // a revenge; also marks an entry as fought back
  static constexpr std::int32_t STATUS_SAFE = 10;                 // heartbeat: nothing happened
  static constexpr std::int32_t STATUS_DELETED = 11;              // heartbeat: the player was robbed
  static constexpr std::int32_t STATUS_DELETED_AND_CHECKED = 12;  // heartbeat: a robbery already reported
};
