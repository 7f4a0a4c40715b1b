#pragma once
// The battle operations of the service stand-in ("world/heart", "world/user",
// "world/history", "world/add"): opponent groups drawn from a pool of invented players,
// fights and revenges recorded per account, the history and revenge lists, and heartbeats
// that now and then report a robbery. The rules are in docs/devserver-battle.md.
//
// BattleControl holds the switches tests and the control path set (group size, counts,
// stakes, outcomes, a forced robbery or heartbeat status). It is one object for the process,
// safe to change from any thread while requests are served.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/ServiceRouter.h"

namespace devserver {

// The settings of the battle rules, each with its control key (all start with "battle_").
struct BattleSettings {
  int dayCount = 5;    // battle_day_count: fights per day sent with every group (0 .. 100)
  int videoCount = 3;  // battle_video_count: extra fights per day by video (0 .. 100)
  int groupSize = 6;   // battle_group_size: opponents in a group (1 .. 20)
  int stake = 0;       // battle_stake: every stake in hundredths (1 .. 10000000); 0: the rule
  // battle_outcome: "win" or "lose" for every opponent of later groups; "" (rule): two in three won
  std::string outcome;
  // battle_back: "win" or "lose" for the revenges of later robberies; "" (rule): one in two won
  std::string back;
  // battle_rob=1: the next heartbeat reports a robbery by an invented player (then clears)
  bool robNext = false;
  // battle_rob_credit: the amount of a forced robbery (0 .. 10000000, clamped to the balance);
  // -1: the rule
  int robCredit = -1;
  // battle_heart_status: 10, 11 or 12 answered by the next heartbeat (then clears); 11 with
  // battle_rob_credit (0 when unset) and no balance change other than that amount
  int heartStatus = 0;
  // battle_robbery_chance: one heartbeat in N may rob by itself (0: never by itself)
  int robberyChance = 5;
};

class BattleControl {
public:
  static BattleControl& Instance();

  // Applies one control key; false with the reason for an unknown key or a bad value.
  // "battle_reset=1" restores every default.
  bool Apply(const std::string& key, const std::string& value, std::string& error);
  // Whether the key belongs here (starts with "battle_").
  static bool Owns(const std::string& key);
  nlohmann::json ToJson() const;
  BattleSettings Get() const;
  void Set(const BattleSettings& settings);
  // Takes the one-shot switches (robNext, heartStatus), clearing them.
  BattleSettings TakeOneShot();
  void Reset();

private:
  mutable std::mutex mutex_;
  BattleSettings settings_;
};

// Adds the battle operations' handlers (and their tables) to the router; called once when
// the service starts.
void RegisterBattleOperations(ServiceRouter& router);

// The pool of invented players the groups and robberies are drawn from.
const std::vector<std::string>& BattlePlayerPool();

}  // namespace devserver
