#pragma once
// Small configurations for the tests: a table built in code and a game-kind view over it
// (the table's worlds and levels plus appended ones), registered as the LUMORA
// configuration the way the flow manager registers its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigExtend.h"
#include "config/GameConfigAll.h"

namespace configtest {

struct LevelSpec {
  std::int32_t uId;
  std::int32_t worldId;
  std::int32_t groupId = 0;
  std::string groupName = {};
};

inline peskel::GameConfigLevel& AddLevel(peskel::GameConfigAll& all, const LevelSpec& desc) {
  auto& level = all.levels().emplace_back();
  level.SetUId(desc.uId);
  level.SetWorldId(desc.worldId);
  level.SetGroupId(desc.groupId);
  level.SetGroupName(desc.groupName);
  return level;
}

inline peskel::GameConfigWorld& AddWorld(peskel::GameConfigAll& all, std::int32_t uId, std::string name = {}) {
  auto& world = all.worlds().emplace_back();
  world.SetUId(uId);
  world.SetWorldName(std::move(name));
  return world;
}

class TableConfig : public IGameConfig {
public:
  explicit TableConfig(peskel::GameConfigAll& all)
      : worlds_(ConfigExtend::ToWorlds(all.worlds())), levels_(ConfigExtend::ToLevels(all.levels())) {}

  const std::vector<IConfigWorld*>& Worlds() override { return worlds_; }
  const std::vector<IConfigLevel*>& Levels() override { return levels_; }

  // A generated level appended to the kind's list, as the flow manager does.
  void Append(IConfigLevel* level) { levels_.push_back(level); }

  // Makes this the configuration of every kind, and LUMORA the current kind.
  void Register() {
    ConfigExtend::SetGameConfigSource([this](GameType) -> IGameConfig& { return *this; },
                                      [] { return GameType::LUMORA; });
  }

private:
  std::vector<IConfigWorld*> worlds_;
  std::vector<IConfigLevel*> levels_;
};

}  // namespace configtest
