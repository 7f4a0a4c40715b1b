// Generated levels: when the configured levels run out, the flow keeps two levels ahead of
// the current one by copying random configured levels under the next ids, stores them with
// the world's progress, and recreates them from the stored progress on the next start.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FlowTestSupport.h"
#include "config/ConfigExtend.h"
#include "config/GameConfigLevel.h"
#include "play/GameMgr.h"
#include "play/LumoraManager.h"
#include "progress/GameData.h"

namespace flowtest {
namespace {

class FlowTempLevelsTest : public FlowTest {
protected:
  LumoraManager& Kind() { return LumoraManager::Instance(); }
  PrefsGameInfo& Record() { return *GameData::Instance().GetGameInfo(GameType::LUMORA); }
  const peskel::GameConfigLevel& LevelAt(std::size_t i) {
    return ConfigExtend::Convert<peskel::GameConfigLevel>(*Kind().Levels().at(i));
  }
};

TEST_F(FlowTempLevelsTest, StartingTheLastTwoOfTenLevelsAppendsOneGeneratedLevelEach) {
  Start(Table({{10}}, 100));
  struct Case {
    std::int32_t index;
    std::size_t levels;  // in the list afterwards
  };
  for (const Case& c : {Case{7, 10}, Case{8, 11}, Case{9, 12}}) {
    SCOPED_TRACE(c.index);
    GameMgr::Instance().PlayGame(GameType::LUMORA, 1, c.index);
    Settle();
    ASSERT_EQ(Kind().Levels().size(), c.levels);
    ASSERT_EQ(Record().GetWorld(1)->levels.size(), c.levels);
    // At least two levels follow the one started.
    EXPECT_GE(ConfigExtend::GetWorldLevelCount(Kind(), 1), c.index + 3);
  }
  for (std::size_t i : {10u, 11u}) {
    const peskel::GameConfigLevel& level = LevelAt(i);
    EXPECT_EQ(level.uId(), static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(level.successCnt(), 3);
    EXPECT_TRUE(level.isTemp());
    EXPECT_GE(level.tempUID(), 1);
    EXPECT_LE(level.tempUID(), 11);
    EXPECT_EQ(level.worldId(), 1);
    const PrefsLevelInfo& stored = Record().GetWorld(1)->levels.at(i);
    EXPECT_EQ(stored.Id, level.uId());
    EXPECT_EQ(stored.index, static_cast<std::int32_t>(i));
    EXPECT_TRUE(stored.IsTemp);
    EXPECT_FALSE(stored.IsCompleted);
  }
  // The world's level array includes them, addressed by level index.
  EXPECT_EQ(GameMgr::Instance().GetCurLevel(), Kind().Levels().at(9));
  EXPECT_EQ(ConfigExtend::GetLevel(Kind(), 1, 11), Kind().Levels().at(11));
}

TEST_F(FlowTempLevelsTest, StoredGeneratedLevelsAreRecreatedWithTheSameIdsAtStartUp) {
  Start(Table({{4}}, 100));
  PrefsGameInfo& record = Record();
  // A run before this one generated levels 5 and 6 after index 3.
  for (std::int32_t id : {5, 6}) record.GetWorld(1)->levels.push_back({id, 1, id - 1, false, false, true});

  Kind().DisposeTempConfig(record, 1, 3);
  std::vector<std::int32_t> ids;
  for (IConfigLevel* level : Kind().Levels()) ids.push_back(level->uId());
  // 5 and 6 come back; index 3 then needs nothing more (two follow it).
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(record.GetWorld(1)->levels.size(), 6u);
  EXPECT_TRUE(LevelAt(4).isTemp());
  EXPECT_EQ(ConfigExtend::GetWorldLevelCount(Kind(), 1), 6);

  // Treating the last stored level as current adds two more, stored as well.
  Kind().DisposeTempConfig(record, 1, 5);
  EXPECT_EQ(Kind().Levels().size(), 8u);
  EXPECT_EQ(LevelAt(7).uId(), 8);
  EXPECT_EQ(record.GetWorld(1)->levels.back().Id, 8);
  EXPECT_EQ(record.GetWorld(1)->levels.back().index, 7);
}

TEST_F(FlowTempLevelsTest, RandomGetDrawsEveryLevelOnceBeforeRefilling) {
  Start(Table({{6}}, 100));
  Kind().SeedRandom(11);
  std::set<IConfigLevel*> drawn;
  for (int i = 0; i < 6; ++i) {
    IConfigLevel* level = Kind().RandomGet();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(drawn.insert(level).second) << "drawn twice before the pool was empty";
    EXPECT_EQ(Kind().tempLevels().size(), static_cast<std::size_t>(5 - i));
  }
  EXPECT_EQ(drawn.size(), 6u);
  // The pool refills with the whole list, generated levels included.
  IConfigLevel* created = Kind().Create(7, *Kind().Levels().at(0), true);
  EXPECT_EQ(std::count(Kind().Levels().begin(), Kind().Levels().end(), created), 0);
  ASSERT_NE(Kind().RandomGet(), nullptr);
  EXPECT_EQ(Kind().tempLevels().size(), 5u);
}

TEST_F(FlowTempLevelsTest, WithoutLevelsNothingIsGeneratedAndNothingIsDrawn) {
  // No table is loaded: there is no level to copy from.
  PrefsGameInfo record;
  record.worlds.push_back({1, true, {}});
  Kind().DisposeTempConfig(record, 1, 0);
  EXPECT_TRUE(Kind().Levels().empty());
  EXPECT_TRUE(record.worlds[0].levels.empty());
  EXPECT_EQ(Kind().RandomGet(), nullptr);
}

TEST_F(FlowTempLevelsTest, AStartUpRestoreComesThroughThePlayerData) {
  // The progress facade asks the kind manager to restore when it loads a stored record.
  Start(Table({{3}}, 100));
  GameMgr::Instance().PlayGame(GameType::LUMORA, 1, 2);  // generates 4 and 5
  Settle();
  ASSERT_EQ(Record().GetWorld(1)->levels.size(), 5u);
  GameData::Instance().SaveData(true);
  std::vector<std::int32_t> stored;
  for (const auto& level : Record().GetWorld(1)->levels) stored.push_back(level.Id);

  Restart();
  Start(Table({{3}}, 100));
  std::vector<std::int32_t> ids;
  for (IConfigLevel* level : Kind().Levels()) ids.push_back(level->uId());
  // The stored ones come back under the same ids; the last stored level then counts as the
  // current one, so two more follow it.
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(std::vector<std::int32_t>(ids.begin(), ids.begin() + 5), stored);
  for (std::size_t i = 3; i < ids.size(); ++i) EXPECT_TRUE(LevelAt(i).isTemp()) << i;
  EXPECT_EQ(Record().GetWorld(1)->levels.size(), 7u);
}

}  // namespace
}  // namespace flowtest
