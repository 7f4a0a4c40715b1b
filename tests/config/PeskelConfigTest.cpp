/*
 * Checks the group and daily band lookups that PeskelConfig answers from its current table.
 * GroupTable builds a small table in memory, WriteGameConfigTable packs it, and LoadData reads the
 * bytes back, so the lookups run on data that took the loading path. The table is state shared
 * behind static calls: a test loads it first through LoadGroups, a failed load leaves it as it
 * was, and a host reset drops it.
 */
#include "config/PeskelConfig.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ConfigFixtures.h"
#include "TestHost.h"
#include "config/GameConfigTable.h"
#include "util/ZlibHelper.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"

namespace configtest {
namespace {

using Mode = peskel::GameConfigDailyMatch::MODE;

std::string Bytes(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Groups 1 to 3 of consecutive levels; group 3 holds levels 5 to 7.
peskel::GameConfigAll GroupTable() {
  peskel::GameConfigAll all;
  AddWorld(all, 1);
  AddLevel(all, {1, 1, 1, "g1"});
  AddLevel(all, {2, 1, 1, "g1"});
  AddLevel(all, {3, 1, 2, "g2"});
  AddLevel(all, {4, 1, 2, "g2"});
  AddLevel(all, {5, 1, 3, "g3"});
  AddLevel(all, {6, 1, 3, "g3"});
  AddLevel(all, {7, 1, 3, "g3"});
  // Bands 2 and 3 share HARD, so a lookup by mode has to choose between them, and HELL has no band
  // at all.
  for (auto [id, mode] : {std::pair{1, Mode::EASY}, {2, Mode::HARD}, {3, Mode::HARD}}) {
    auto& band = all.dailyMatchs().emplace_back();
    band.SetUId(id);
    band.SetMode(mode);
  }
  return all;
}

class PeskelConfigTest : public testsupport::HostTest {
protected:
  void LoadGroups() {
    PeskelConfig::GetSingleton().LoadData(Bytes(peskel::WriteGameConfigTable(GroupTable())));
    ASSERT_TRUE(PeskelConfig::getConfig());
  }
  // The index is zero-based while level ids start at 1, so Level(4) is the level with id 5, the
  // first of group 3.
  peskel::GameConfigLevel& Level(std::size_t i) { return PeskelConfig::getConfig()->levels().at(i); }
};

TEST_F(PeskelConfigTest, FirstAndLastLevelsOfAGroup) {
  LoadGroups();
  EXPECT_TRUE(PeskelConfig::IsFirstLevelInGroup(Level(4)));
  EXPECT_FALSE(PeskelConfig::IsFirstLevelInGroup(Level(5)));
  EXPECT_TRUE(PeskelConfig::IsFirstLevelInGroup(Level(0)));
  EXPECT_EQ(PeskelConfig::GetLastLevelInGroup(Level(4)), &Level(6));
  EXPECT_EQ(PeskelConfig::GetLastLevelInGroup(Level(0)), &Level(1));

  // A generated copy of a group's first level is not in the table.
  peskel::GameConfigLevel copy;
  // The copy belongs to group 3 like its source but is a separate object, so the last level is
  // still found through the group id while the first-level test fails.
  copy.Fill(8, Level(4), true);
  EXPECT_FALSE(PeskelConfig::IsFirstLevelInGroup(copy));
  EXPECT_EQ(PeskelConfig::GetLastLevelInGroup(copy), &Level(6));
  copy.SetGroupId(9);
  EXPECT_EQ(PeskelConfig::GetLastLevelInGroup(copy), nullptr);
}

TEST_F(PeskelConfigTest, TheNextGroupsNameIsEmptyAfterTheHighestGroup) {
  LoadGroups();
  EXPECT_EQ(PeskelConfig::GetNextGroupName(0), "g1");
  EXPECT_EQ(PeskelConfig::GetNextGroupName(2), "g3");
  EXPECT_EQ(PeskelConfig::GetNextGroupName(3), "");
  // The largest 32-bit int: a lookup that added one to the group id would overflow here.
  EXPECT_EQ(PeskelConfig::GetNextGroupName(2147483647), "");
}

TEST_F(PeskelConfigTest, TheFirstDailyBandOfAMode) {
  LoadGroups();
  ASSERT_TRUE(PeskelConfig::GetDailyMatch(Mode::HARD));
  EXPECT_EQ(PeskelConfig::GetDailyMatch(Mode::HARD)->uId(), 2);
  EXPECT_EQ(PeskelConfig::GetDailyMatch(Mode::EASY)->uId(), 1);
  EXPECT_EQ(PeskelConfig::GetDailyMatch(Mode::HELL), nullptr);
}

TEST_F(PeskelConfigTest, OnlyATableThatWasReadReplacesTheCurrentOne) {
  EXPECT_EQ(PeskelConfig::getConfig(), nullptr);
  engine::LogCapture log;
  // The stream inflates correctly, but its three bytes are no table, so the load fails at the
  // decoding step. The length is passed explicitly to take exactly those bytes.
  PeskelConfig::GetSingleton().LoadData(Bytes(ZlibHelper::Deflate(std::string("\x22\x7f\x08", 3))));
  EXPECT_EQ(PeskelConfig::getConfig(), nullptr);
  EXPECT_TRUE(log.Contains("does not decode"));

  LoadGroups();
  peskel::GameConfigAll* table = PeskelConfig::getConfig();
  log.Clear();
  PeskelConfig::GetSingleton().LoadData("not zlib at all");
  // The same address shows that the failed load kept the old object and did not rebuild it.
  EXPECT_EQ(PeskelConfig::getConfig(), table);
  EXPECT_TRUE(log.Contains("does not inflate"));
  EXPECT_EQ(table->levels().size(), 7u);
}

TEST_F(PeskelConfigTest, QueriesWithoutATableRaise) {
  peskel::GameConfigLevel level;
  EXPECT_THROW(PeskelConfig::GetDailyMatch(Mode::EASY), std::logic_error);
  EXPECT_THROW(PeskelConfig::GetNextGroupName(1), std::logic_error);
  EXPECT_THROW(PeskelConfig::GetLastLevelInGroup(level), std::logic_error);
  EXPECT_THROW(PeskelConfig::IsFirstLevelInGroup(level), std::logic_error);
}

TEST_F(PeskelConfigTest, TheTableGoesWithAHostReset) {
  LoadGroups();
  engine::ResetHost();
  EXPECT_EQ(PeskelConfig::getConfig(), nullptr);
}

}  // namespace
}  // namespace configtest
