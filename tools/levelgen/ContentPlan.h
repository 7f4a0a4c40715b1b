#pragma once
// The content description (tools/levelgen/content.json) worked out into every world, level,
// picture group and daily band of a content set: which theme each world draws, how many
// differences, how much time and what wrong-tap cost each level gets (a rising curve), and
// which levels share a picture group.
//
//   {"seed": 7, "groupSize": 20, "packageWorlds": 1,
//    "worlds": [{"theme": "garden", "levels": 20, "nameKey": "WORLD_GARDEN", "unlockStar": 0}],
//    "tutorial": {"differences": 3, "gameTime": 180, ...},
//    "curve": [{"level": 2, "differences": 3, "gameTime": 120, "errRmTime": 3, ...}, ...],
//    "daily": [{"mode": 0, "unlockStar": 0, "from": 0, "to": 0.25}, ...],
//    "constants": {"PUSH_DAILY_LEVEL": 3},
//    "server": {"dataVersion": 2, "groupVersions": {"1": 2}}}

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "levelgen/Scene.h"

namespace levelgen {

class PlanError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct WorldPlan {
  int uId = 0;
  const Theme* theme = nullptr;
  std::string nameKey;
  bool needUnlock = true;
  int unlockStar = 0;
  std::string difficulty;
  std::string blockColor;
  int levelCount = 0;
};

struct LevelPlan {
  int uId = 0;
  int worldId = 0;
  const Theme* theme = nullptr;
  int differences = 3;
  double difficulty = 0;
  bool isGuide = false;
  bool isHand = false;
  bool isInPackage = false;
  int guideCount = 0;
  int noClickGuideTime = 0;
  int noClickGuideCount = 0;
  int gameTime = 0;
  int errRmTime = 0;
  std::string groupName;
  int groupId = 0;
  int groupIndex = 0;  // 1 for the first level of its group
};

struct GroupPlan {
  std::string name;  // the bundle name
  int id = 0;
  int worldId = 0;
  bool inPackage = false;  // shipped with the game (the groups of the first "packageWorlds" worlds)
  int serverVersion = 1;   // above 1: the server offers a newer drawing of the group
};

struct DailyBandPlan {
  int uId = 0;
  int mode = 0;
  int unlockStar = 0;
  int minLevel = 0;
  int maxLevel = 0;
};

struct ContentPlan {
  std::uint64_t seed = 0;
  std::vector<WorldPlan> worlds;
  std::vector<LevelPlan> levels;  // in play order, uId 1 first
  std::vector<GroupPlan> groups;
  std::vector<DailyBandPlan> daily;
  int pushDailyLevel = 0;
  int serverDataVersion = 1;

  const GroupPlan& GroupOf(const LevelPlan& level) const;
};

struct PlanLimits {
  std::optional<std::uint64_t> seed;  // replaces the description's seed
  int worlds = 0;                     // above 0: at most this many worlds
  int levelsPerWorld = 0;             // above 0: at most this many levels in each world
};

// Throws PlanError naming what is wrong with the description.
ContentPlan MakeContentPlan(const nlohmann::json& description, const PlanLimits& limits = {});

// The seed a level's pictures are drawn from; a newer version of its group draws anew.
std::uint64_t LevelSeed(const ContentPlan& plan, const LevelPlan& level, int groupVersion);

// The name of the bundle of a picture group.
std::string GroupBundleName(int groupId);

}  // namespace levelgen
