/*
 * Builds worlds and levels in memory from WorldPlan values, so that code reading the configuration
 * through IGameConfig gets data the test chose. TestConfig owns the worlds and levels through
 * unique_ptr and hands out raw pointers to them in separate lists, so those pointers are valid no
 * longer than the TestConfig itself. Plans go in through the constructor or AddWorld, and Install
 * then registers the object as the source by reference, so it has to outlive that use.
 */
#pragma once
// A small configuration of one game kind for the progress tests: worlds with a given
// number of levels, unlock stars and unlock flags, installed as the configuration source.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigExtend.h"
#include "config/IConfigLevel.h"
#include "config/IConfigWorld.h"
#include "config/IGameConfig.h"

namespace progresstest {

class TestLevel : public IConfigLevel {
public:
  TestLevel(std::int32_t id, std::int32_t world) : id_(id), world_(world) {}
  std::int32_t uId() const override { return id_; }
  std::int32_t worldId() const override { return world_; }
  bool isGuide() const override { return false; }
  // Takes the id from the argument and from the model just its world. The level changes in place
  // and stays in the TestWorld list it was added to, even if worldId() now differs.
  IConfigLevel& Fill(std::int32_t id, const IConfigLevel& model, bool) override {
    id_ = id;
    world_ = model.worldId();
    return *this;
  }

private:
  std::int32_t id_;
  std::int32_t world_;
};

// uId and levelCount have no default; {7, 3} gives world 7 with three levels that needs unlocking
// at 0 stars.
struct WorldPlan {
  std::int32_t uId;
  int levelCount;
  bool needUnlock = true;
  std::int32_t unlockStar = 0;
};

class TestWorld : public IConfigWorld {
public:
  explicit TestWorld(const WorldPlan& plan) : plan_(plan) {}
  std::int32_t uId() const override { return plan_.uId; }
  const std::vector<IConfigLevel*>& Levels() override { return levels_; }
  std::int32_t unlockStar() const override { return plan_.unlockStar; }
  bool needUnlock() const override { return plan_.needUnlock; }
  const std::string& worldName() const override { return name_; }
  void Dispose() override {}

  void Add(IConfigLevel* level) { levels_.push_back(level); }

private:
  WorldPlan plan_;
  std::string name_ = "world";
  std::vector<IConfigLevel*> levels_;
};

// Level uIds count from 1 over all worlds in order.
class TestConfig : public IGameConfig {
public:
  explicit TestConfig(const std::vector<WorldPlan>& plans) {
    for (const auto& plan : plans) AddWorld(plan);
  }
  void AddWorld(const WorldPlan& plan) {
    ownedWorlds_.push_back(std::make_unique<TestWorld>(plan));
    worlds_.push_back(ownedWorlds_.back().get());
    for (int i = 0; i < plan.levelCount; ++i) AddLevel(*ownedWorlds_.back());
  }
  // The id is the number of levels owned so far plus one: plans with 2 and 3 levels give 1-2 and
  // 3-5. A level added to the first world afterwards gets 6, so ids within a world can have gaps.
  void AddLevel(TestWorld& world) {
    ownedLevels_.push_back(std::make_unique<TestLevel>(static_cast<std::int32_t>(ownedLevels_.size()) + 1, world.uId()));
    world.Add(ownedLevels_.back().get());
    levels_.push_back(ownedLevels_.back().get());
  }
  // Takes the position in the order of adding, not the uId; at() throws when it is out of range.
  TestWorld& World(std::size_t i) { return *ownedWorlds_.at(i); }

  const std::vector<IConfigWorld*>& Worlds() override { return worlds_; }
  const std::vector<IConfigLevel*>& Levels() override { return levels_; }

  // Makes this the configuration of every game kind until the host is reset.
  void Install() {
    ConfigExtend::SetGameConfigSource([this](GameType) -> IGameConfig& { return *this; },
                                      [] { return GameType::LUMORA; });
  }

private:
  std::vector<std::unique_ptr<TestWorld>> ownedWorlds_;
  std::vector<std::unique_ptr<TestLevel>> ownedLevels_;
  std::vector<IConfigWorld*> worlds_;
  std::vector<IConfigLevel*> levels_;
};

}  // namespace progresstest
