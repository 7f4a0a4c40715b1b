/*
 * Checks the lookups that ConfigExtend offers over a configuration table: worlds and levels by id
 * or index, the level list of a world, conversions between records and interfaces, and world
 * names. The fixture fills one table with three worlds and six levels, wraps it in a TableConfig
 * and registers that as the source. Several tests append a level afterwards to show what is
 * cached: a world keeps its level list until Dispose, and lookups by id keep their result until
 * UnloadCache or a host reset. Bad ids, indexes and record types are checked by exception type, in
 * places also by the exact message.
 */
#include "config/ConfigExtend.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ConfigFixtures.h"
#include "TestHost.h"
#include "config/GameConfigTable.h"
#include "platform/core/Host.h"

namespace configtest {

// A world of some other record type, for the convert errors.
struct ForeignWorld : IConfigWorld {
  std::int32_t uId() const override { return 5; }
  const std::vector<IConfigLevel*>& Levels() override { return levels; }
  std::int32_t unlockStar() const override { return 0; }
  bool needUnlock() const override { return false; }
  const std::string& worldName() const override { return name; }
  void Dispose() override {}
  std::vector<IConfigLevel*> levels;
  std::string name;
};

namespace {

using peskel::GameConfigLevel;
using peskel::GameConfigWorld;

class ConfigExtendTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    AddWorld(all, 1, "WORLD_GARDEN");
    AddWorld(all, 2);
    AddWorld(all, 3);
    // World 1's levels are not contiguous in the table; level id 12 is given twice.
    AddLevel(all, {11, 1});
    AddLevel(all, {21, 2});
    AddLevel(all, {12, 1});
    AddLevel(all, {22, 2});
    AddLevel(all, {13, 1});
    // The second level 12 belongs to world 2. A lookup by id returns the one in world 1, which
    // comes first in the table; this one is reached only through its own world.
    AddLevel(all, {12, 2});
    config = std::make_unique<TableConfig>(all);
    config->Register();
  }

  static std::vector<std::int32_t> Ids(const std::vector<IConfigLevel*>& levels) {
    std::vector<std::int32_t> ids;
    for (auto* l : levels) ids.push_back(l->uId());
    return ids;
  }

  // Dereferences the result at once, so it may be used only with ids 1 to 3; an unknown id gives
  // null.
  IConfigWorld& World(std::int32_t id) { return *ConfigExtend::GetWorld(*config, id); }

  // Declared before config, so it is destroyed after it. The wrapper hands out pointers to this
  // table's own records and must not outlive them.
  peskel::GameConfigAll all;
  std::unique_ptr<TableConfig> config;
};

TEST_F(ConfigExtendTest, AWorldListsItsLevelsInTableOrderEvenWhenTheyAreNotContiguous) {
  EXPECT_EQ(Ids(World(1).Levels()), (std::vector<std::int32_t>{11, 12, 13}));
  EXPECT_EQ(Ids(World(2).Levels()), (std::vector<std::int32_t>{21, 22, 12}));
  EXPECT_TRUE(World(3).Levels().empty());
  EXPECT_EQ(ConfigExtend::GetWorldLevelCount(*config, 1), 3);
  EXPECT_EQ(Ids(ConfigExtend::GetLevels(World(2), GameType::LUMORA)), (std::vector<std::int32_t>{21, 22, 12}));
}

TEST_F(ConfigExtendTest, AWorldKeepsItsLevelListUntilDisposed) {
  IConfigWorld& world = World(1);
  EXPECT_EQ(world.Levels().size(), 3u);
  GameConfigLevel generated;
  // Takes the other values from level 11, so the new level 14 also belongs to world 1. The cast
  // holds because the table's levels are GameConfigLevel records.
  generated.Fill(14, *static_cast<GameConfigLevel*>(config->Levels()[0]));
  config->Append(&generated);

  EXPECT_EQ(Ids(world.Levels()), (std::vector<std::int32_t>{11, 12, 13}));
  world.Dispose();
  EXPECT_EQ(Ids(world.Levels()), (std::vector<std::int32_t>{11, 12, 13, 14}));
  // World 1 now lists 11, 12, 13 and 14, which puts the new level at index 3.
  EXPECT_EQ(ConfigExtend::GetLevelIndex(generated), 3);
}

TEST_F(ConfigExtendTest, LookupsByIdTakeTheFirstOfEqualIdsAndKeepTheirCacheUntilUnloaded) {
  IConfigLevel* twelve = ConfigExtend::GetLevel(*config, 12);
  ASSERT_TRUE(twelve);
  EXPECT_EQ(twelve->worldId(), 1);
  EXPECT_EQ(ConfigExtend::GetLevel(*config, 99), nullptr);
  EXPECT_EQ(ConfigExtend::GetWorld(*config, 99), nullptr);
  EXPECT_EQ(ConfigExtend::GetWorld(*config, 2), config->Worlds()[1]);

  GameConfigLevel generated;
  generated.SetUId(99);
  generated.SetWorldId(3);
  config->Append(&generated);
  // A miss is remembered too: the lookup of 99 above built the cache, so the appended level stays
  // unseen until the cache is unloaded.
  EXPECT_EQ(ConfigExtend::GetLevel(*config, 99), nullptr);  // the cache was built before
  ConfigExtend::UnloadCache(*config);
  // The same address comes back, so Append keeps the pointer and does not copy the record.
  EXPECT_EQ(ConfigExtend::GetLevel(*config, 99), &generated);
}

TEST_F(ConfigExtendTest, AHostResetForgetsTheCachesAndTheSource) {
  // This miss builds the cache on purpose. Without it, finding level 99 later would not show that
  // the reset had dropped anything.
  EXPECT_EQ(ConfigExtend::GetLevel(*config, 99), nullptr);
  GameConfigLevel generated;
  generated.SetUId(99);
  config->Append(&generated);
  engine::ResetHost();
  EXPECT_THROW(ConfigExtend::Get(GameType::LUMORA), std::invalid_argument);
  // The reset removed the registered source, but a configuration passed in directly still works
  // and is cached anew.
  EXPECT_EQ(ConfigExtend::GetLevel(*config, 99), &generated);
}

TEST_F(ConfigExtendTest, EachConfigurationHasItsOwnCache) {
  peskel::GameConfigAll other;
  AddWorld(other, 1);
  AddLevel(other, {12, 1});
  // Not registered: lookups that are given the configuration need no source, and equal ids in two
  // configurations must not mix.
  TableConfig second(other);
  EXPECT_EQ(ConfigExtend::GetLevel(*config, 12)->worldId(), 1);
  EXPECT_EQ(ConfigExtend::GetLevel(second, 12), second.Levels()[0]);
  EXPECT_NE(ConfigExtend::GetWorld(second, 1), ConfigExtend::GetWorld(*config, 1));
}

TEST_F(ConfigExtendTest, LevelsByIndexWithinTheWorldAndErrorsOutsideIt) {
  // The arguments are the world id and then the index in that world. World 2 lists 21, 22 and 12,
  // so index 2 is level 12.
  EXPECT_EQ(ConfigExtend::GetLevel(*config, 2, 2)->uId(), 12);
  EXPECT_EQ(ConfigExtend::GetLevel<GameConfigLevel>(*config, 1, 0)->uId(), 11);
  struct Case {
    std::int32_t world;
    std::int32_t index;
    const char* message;
  };
  // World 1 has three levels, so its valid indexes are 0 to 2 and both neighbours, -1 and 3, must
  // fail. World 3 is empty and fails already at 0.
  const Case cases[] = {
      {1, -1, "the world :1 no get level by index: -1"},
      {1, 3, "the world :1 no get level by index: 3"},
      {3, 0, "the world :3 no get level by index: 0"},
  };
  for (const auto& c : cases) {
    try {
      ConfigExtend::GetLevelByIndex(&World(c.world), c.index);
      // Records the failure and goes on, so the remaining cases are still checked.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_THROW(ConfigExtend::GetLevel(*config, c.world, c.index), std::out_of_range) << c.message;
  }
}

TEST_F(ConfigExtendTest, AWorldIdThatIsNotInTheTableIsAnError) {
  // An unknown world raises invalid_argument, while a known world with a bad index raises
  // out_of_range, so callers can tell the two apart.
  EXPECT_THROW(ConfigExtend::GetLevel(*config, 7, 0), std::invalid_argument);
  EXPECT_THROW(ConfigExtend::GetWorldLevelCount(*config, 7), std::invalid_argument);
  EXPECT_THROW(ConfigExtend::GetLevelByIndex(nullptr, 0), std::invalid_argument);
}

TEST_F(ConfigExtendTest, FirstNextAndLastWorld) {
  EXPECT_EQ(ConfigExtend::GetFirstWorldId(*config), 1);
  EXPECT_EQ(ConfigExtend::GetLastWorld(*config)->uId(), 3);
  EXPECT_TRUE(ConfigExtend::IsLastWorld(*config, 3));
  EXPECT_FALSE(ConfigExtend::IsLastWorld(*config, 2));
  EXPECT_EQ(ConfigExtend::GetNextWorldId(*config, 1), 2);
  EXPECT_EQ(ConfigExtend::GetNextWorldId(*config, 2), 3);
  // After the last world comes -1, but an unknown id such as 42 starts again at the first world,
  // so the result alone does not show that the given id existed.
  EXPECT_EQ(ConfigExtend::GetNextWorldId(*config, 3), -1);
  EXPECT_EQ(ConfigExtend::GetNextWorldId(*config, 42), 1);

  peskel::GameConfigAll empty;
  TableConfig none(empty);
  EXPECT_THROW(ConfigExtend::GetLastWorld(none), std::out_of_range);
  EXPECT_THROW(ConfigExtend::GetFirstWorldId(none), std::out_of_range);
}

TEST_F(ConfigExtendTest, LevelIndexIsThePositionInItsWorldOrMinusOne) {
  // World 1's levels stand at table positions 0, 2 and 4, so the record at position 4 has index 2
  // within its world.
  EXPECT_EQ(ConfigExtend::GetLevelIndex(*config->Levels()[4]), 2);  // uId 13, world 1
  EXPECT_EQ(ConfigExtend::GetLevelIndex(*config->Levels()[1]), 0);  // uId 21, world 2
  GameConfigLevel stranger;
  stranger.SetUId(500);
  stranger.SetWorldId(1);
  // A level missing from its world and a level whose world does not exist both give -1; neither
  // case throws.
  EXPECT_EQ(ConfigExtend::GetLevelIndex(stranger), -1);
  stranger.SetWorldId(77);
  EXPECT_EQ(ConfigExtend::GetLevelIndex(stranger), -1);
}

TEST_F(ConfigExtendTest, ConvertGivesTheRecordOrRaisesNamingTheTypes) {
  EXPECT_EQ(ConfigExtend::Convert<GameConfigWorld>(&World(1)), &all.worlds()[0]);
  ForeignWorld foreign;
  struct Case {
    IConfigWorld* world;
    const char* message;
  };
  // The message gives the wanted type by its short name and the actual type with its namespace.
  // For null the actual name is empty, which leaves two spaces before "failed".
  const Case cases[] = {
      {&foreign, " convert level<T:GameConfigWorld> to configtest::ForeignWorld failed. "},
      {nullptr, " convert level<T:GameConfigWorld> to  failed. "},
  };
  for (const auto& c : cases) {
    try {
      ConfigExtend::Convert<GameConfigWorld>(c.world);
      ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  try {
    // The cast gives the null pointer a type, which selects the conversion for levels instead of
    // the one for worlds.
    ConfigExtend::Convert<GameConfigLevel>(static_cast<IConfigLevel*>(nullptr));
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), " convert level<T:GameConfigLevel> to  failed. ");
  }
}

TEST_F(ConfigExtendTest, ListsOfRecordsBecomeListsOfInterfacesInOrder) {
  std::vector<IConfigWorld*> worlds = ConfigExtend::ToWorlds(all.worlds());
  ASSERT_EQ(worlds.size(), 3u);
  EXPECT_EQ(worlds[2], &all.worlds()[2]);
  // The pointers are given against the table order, so the result 22, 11 shows that the input
  // order is kept.
  std::vector<GameConfigLevel*> pointers = {&all.levels()[3], &all.levels()[0]};
  EXPECT_EQ(Ids(ConfigExtend::ToLevels(pointers)), (std::vector<std::int32_t>{22, 11}));
}

TEST_F(ConfigExtendTest, AWorldsNameIsItsNameKeyThroughTheTextSource) {
  // Without a text source the key itself serves as the name.
  ConfigExtend::SetTextSource({});
  EXPECT_EQ(ConfigExtend::GetName(World(1)), "WORLD_GARDEN");
  ConfigExtend::SetTextSource([](const std::string& key) { return key == "WORLD_GARDEN" ? "The Garden" : "?"; });
  EXPECT_EQ(ConfigExtend::GetName(World(1)), "The Garden");
  // The text source is shared by all callers and not held by the fixture, so it is cleared again
  // for the tests that follow.
  ConfigExtend::SetTextSource({});
}

TEST_F(ConfigExtendTest, WithoutARegisteredSourceTheKindHasNoConfiguration) {
  // The set-up has registered a source, so it must be removed first to reach this error.
  ConfigExtend::ClearGameConfigSource();
  try {
    ConfigExtend::Get(GameType::LUMORA);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    // The message is compared exactly, including the two spaces and the curly quotes around the
    // kind's name.
    EXPECT_STREQ(e.what(), "get game config  ‘LUMORA’ failed.");
  }
}

}  // namespace
}  // namespace configtest
