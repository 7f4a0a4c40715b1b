#pragma once
// The records of battle mode on the wire: the request bodies the game sends and the replies
// the service's data carries. Member names are the JSON member names. Amounts are integers
// in hundredths of a yuan, times UTC milliseconds.
//
// Readers (from_json) take outside input: an absent or null member keeps its default, a
// member of the wrong kind raises nlohmann::json::exception, and a list longer than
// kMaxListEntries is refused, before any entry is read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "service/TavikRecords.h"

namespace battle {
// The longest opponent or history list read from a reply. A group holds a handful of
// players and a history some dozens; a longer list is no reply of the service.
inline constexpr std::size_t kMaxListEntries = 1000;
}  // namespace battle

// Request bodies (BasePostInfo, the version every body carries, is the service's).
struct PostBattleHistory : BasePostInfo {
  std::int32_t type = 0;  // 1: the revenge list; 0: the player's own successful fights
};

struct PostBattleStart : BasePostInfo {
  std::int32_t type = 0;   // BattleDefine::TYPE_FIGHT or TYPE_FIGHT_BACK
  std::int64_t sig = 0;    // the signature of the stored opponent group
  std::int32_t credit = 0; // the amount won; 0 for a lost revenge
  std::string name;        // the opponent
};

// Replies.
struct BattleUserInfo {
  std::string name;
  std::int32_t total = 0;   // the opponent's balance
  std::int32_t credit = 0;  // the amount at stake
  std::int32_t result = 0;  // 1: the player wins this fight
  bool hasBattle = false;   // set by the game once the fight is over
};

struct BattleInfos {
  std::string id;           // the player's own name in battles
  std::int64_t sig = 0;     // the signature of this opponent group
  std::int32_t dayCount = 0;
  std::int32_t videoCount = 0;
  std::vector<BattleUserInfo> list;
};

struct HistoryUserInfo {
  std::int32_t type = 0;        // BattleDefine type; 2 = already fought back
  std::int32_t credit = 0;      // the amount of the entry
  std::int64_t time = 0;        // UTC milliseconds
  std::string name;
  std::int32_t backResult = 0;  // 1: a revenge wins
  std::int32_t backCredit = 0;  // what a winning revenge takes back
};

struct HistoryInfos {
  std::int32_t totalBattle = 0;
  std::int32_t totalRevenge = 0;
  std::vector<HistoryUserInfo> list;
};

struct BattleHeart {
  std::int32_t status = 0;  // BattleDefine status
  std::string text;
  std::string name;         // who robbed the player
  std::int32_t credit = 0;  // the amount lost
};

struct BattleResult {
  std::int32_t status = 0;
  std::string text;
  std::int32_t total = 0;
  std::int32_t credit = 0;
};

void to_json(nlohmann::json& j, const PostBattleHistory& r);
void to_json(nlohmann::json& j, const PostBattleStart& r);
void to_json(nlohmann::json& j, const BattleUserInfo& r);
void to_json(nlohmann::json& j, const BattleInfos& r);
void to_json(nlohmann::json& j, const HistoryUserInfo& r);
void to_json(nlohmann::json& j, const HistoryInfos& r);
void to_json(nlohmann::json& j, const BattleHeart& r);
void to_json(nlohmann::json& j, const BattleResult& r);

void from_json(const nlohmann::json& j, PostBattleHistory& r);
void from_json(const nlohmann::json& j, PostBattleStart& r);
void from_json(const nlohmann::json& j, BattleUserInfo& r);
void from_json(const nlohmann::json& j, BattleInfos& r);
void from_json(const nlohmann::json& j, HistoryUserInfo& r);
void from_json(const nlohmann::json& j, HistoryInfos& r);
void from_json(const nlohmann::json& j, BattleHeart& r);
void from_json(const nlohmann::json& j, BattleResult& r);
