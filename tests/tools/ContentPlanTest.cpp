/*
 * Checks how a JSON description becomes a content plan: numbered levels, worlds, groups, daily
 * bands and seeds. The tests start from one valid description, so their expected numbers can be
 * worked out from it by hand. The refusal cases spoil a single thing in a copy of it and look for
 * an error that names the place. Nothing is drawn or written here; only the planning step runs.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "levelgen/ContentPlan.h"
#include "levelgen/Themes.h"

namespace {

using namespace levelgen;
using nlohmann::json;

// Two worlds of three levels with groups of two, so each world ends in a half-filled group.
// Changing a number here shifts the expected values in the tests below.
json Description() {
  return json::parse(R"({
    "seed": 11,
    "groupSize": 2,
    "worlds": [
      {"theme": "garden", "levels": 3, "nameKey": "W1", "unlockStar": 0},
      {"theme": "night", "levels": 3, "nameKey": "W2", "unlockStar": 15, "needUnlock": false}
    ],
    "tutorial": {"differences": 3, "isHand": true, "guideCount": 1, "gameTime": 200, "noClickGuideTime": 4},
    "curve": [
      {"level": 2, "differences": 3, "gameTime": 100, "errRmTime": 2, "difficulty": 0.0},
      {"level": 6, "differences": 7, "gameTime": 140, "errRmTime": 10, "difficulty": 1.0}
    ],
    "daily": [{"mode": 0, "from": 0, "to": 0.5}, {"mode": 3, "unlockStar": 9, "from": 0.5, "to": 1}],
    "constants": {"PUSH_DAILY_LEVEL": 4}
  })");
}

TEST(ContentPlanTest, LevelsFollowTheWorldsAndTheCurve) {
  const ContentPlan plan = MakeContentPlan(Description());
  ASSERT_EQ(plan.levels.size(), 6u);
  ASSERT_EQ(plan.worlds.size(), 2u);
  // Themes are compared by address, so the plan has to point at the very object NightTheme()
  // returns; an equal copy would fail.
  EXPECT_EQ(plan.worlds[1].theme, &NightTheme());
  EXPECT_FALSE(plan.worlds[1].needUnlock);
  EXPECT_EQ(plan.worlds[1].unlockStar, 15);
  // Level ids run on across worlds from 1, so the second world starts at id 4.
  const int worldOf[] = {1, 1, 1, 2, 2, 2};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(plan.levels[i].uId, i + 1);
    EXPECT_EQ(plan.levels[i].worldId, worldOf[i]);
  }
  // The tutorial takes its own settings; only it guides with the hand.
  const LevelPlan& tutorial = plan.levels[0];
  EXPECT_TRUE(tutorial.isGuide);
  EXPECT_TRUE(tutorial.isHand);
  EXPECT_EQ(tutorial.guideCount, 1);
  EXPECT_EQ(tutorial.differences, 3);
  EXPECT_EQ(tutorial.gameTime, 200);
  EXPECT_EQ(tutorial.noClickGuideTime, 4);
  for (int i = 1; i < 6; ++i) {
    EXPECT_FALSE(plan.levels[i].isHand);
    EXPECT_EQ(plan.levels[i].guideCount, 0);
  }
  // Level 4 lies half way along the curve from level 2 to level 6.
  EXPECT_EQ(plan.levels[3].differences, 5);
  // The share of the way is (4 - 2) / (6 - 2) = 0.5, so the time is 100 + 0.5 * 40 = 120; likewise
  // 3 + 0.5 * 4 = 5 differences and a cost of 2 + 0.5 * 8 = 6.
  EXPECT_EQ(plan.levels[3].gameTime, 120);
  EXPECT_EQ(plan.levels[3].errRmTime, 6);
  EXPECT_DOUBLE_EQ(plan.levels[3].difficulty, 0.5);
  EXPECT_EQ(plan.levels[5].differences, 7);
  // Differences, time and wrong-tap cost never fall from one level to the next.
  for (int i = 2; i < 6; ++i) {
    // The first pair compared is levels 2 and 3. The tutorial stays out because its own game time
    // of 200 is above the 100 of level 2.
    EXPECT_GE(plan.levels[i].differences, plan.levels[i - 1].differences);
    EXPECT_GE(plan.levels[i].gameTime, plan.levels[i - 1].gameTime);
    EXPECT_GE(plan.levels[i].errRmTime, plan.levels[i - 1].errRmTime);
  }
}

TEST(ContentPlanTest, GroupsHoldConsecutiveLevelsOfOneWorld) {
  const ContentPlan plan = MakeContentPlan(Description());
  // Two levels a group, and a world never shares a group with another.
  const char* groupOf[] = {"g1", "g1", "g2", "g3", "g3", "g4"};
  // The index counts from 1 again in each group, while group numbers run on across worlds: level 4
  // is the first of g3.
  const int indexOf[] = {1, 2, 1, 1, 2, 1};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(plan.levels[i].groupName, groupOf[i]);
    EXPECT_EQ(plan.levels[i].groupIndex, indexOf[i]);
    EXPECT_EQ(plan.levels[i].isInPackage, plan.levels[i].worldId == 1);
  }
  ASSERT_EQ(plan.groups.size(), 4u);
  for (int g = 0; g < 4; ++g) {
    EXPECT_EQ(plan.groups[g].id, g + 1);
    // The first world's three levels fill g1 and half of g2, so those two groups are the packaged
    // ones.
    EXPECT_EQ(plan.groups[g].inPackage, g < 2);
  }
}

TEST(ContentPlanTest, DailyBandsSplitTheLevelsAndConstantsAreKept) {
  const ContentPlan plan = MakeContentPlan(Description());
  ASSERT_EQ(plan.daily.size(), 2u);
  // Shares of the six levels: 0 to 0.5 gives levels 1 to 3, and 0.5 to 1 gives 4 to 6. The shared
  // bound of 0.5 must not put a level into both bands.
  EXPECT_EQ(plan.daily[0].minLevel, 1);
  EXPECT_EQ(plan.daily[0].maxLevel, 3);
  EXPECT_EQ(plan.daily[1].minLevel, 4);
  EXPECT_EQ(plan.daily[1].maxLevel, 6);
  EXPECT_EQ(plan.daily[1].mode, 3);
  EXPECT_EQ(plan.daily[1].unlockStar, 9);
  EXPECT_EQ(plan.pushDailyLevel, 4);
}

TEST(ContentPlanTest, LimitsMakeASmallSetAndTheSeedCanBeReplaced) {
  // The limits win over the description: seed 99 replaces 11, and one world with two levels
  // remains of two worlds with three each.
  const ContentPlan plan = MakeContentPlan(Description(), {.seed = 99, .worlds = 1, .levelsPerWorld = 2});
  EXPECT_EQ(plan.seed, 99u);
  EXPECT_EQ(plan.worlds.size(), 1u);
  EXPECT_EQ(plan.levels.size(), 2u);
  // Seeds differ per level and per group version, and repeat for the same ones.
  const std::uint64_t s1 = LevelSeed(plan, plan.levels[0], 1);
  EXPECT_EQ(s1, LevelSeed(plan, plan.levels[0], 1));
  EXPECT_NE(s1, LevelSeed(plan, plan.levels[1], 1));
  EXPECT_NE(s1, LevelSeed(plan, plan.levels[0], 2));
}

// One way to break the description. `spoil` edits a valid copy in place and `message` is the part
// of the error text that must appear, so wording around it may change freely.
struct BadCase {
  const char* name;
  std::function<void(json&)> spoil;
  const char* message;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadDescriptionTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadDescriptionTest, IsRefusedWithAMessageSayingWhere) {
  json d = Description();
  GetParam().spoil(d);
  try {
    MakeContentPlan(d);
    // Reached only if the plan was made. FAIL records the failure and returns from the test; an
    // exception of a type other than PlanError passes the handler and fails the test too.
    FAIL() << "accepted";
  } catch (const PlanError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Each name becomes part of a test name, so it must be unique and made of letters, digits or
// underscores. Positions in the messages count from 1: `worlds[1]` is reported as "world 2".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDescriptionTest,
    ::testing::Values(
        BadCase{"NoSeed", [](json& d) { d.erase("seed"); }, "content: \"seed\" is missing"},
        BadCase{"UnknownTheme", [](json& d) { d["worlds"][1]["theme"] = "desert"; },
                "world 2: unknown theme \"desert\" (known: garden, sea, city, night, kitchen)"},
        BadCase{"NoLevels", [](json& d) { d["worlds"][0]["levels"] = 0; }, "world 1: \"levels\" must be 1 or more"},
        BadCase{"NoName", [](json& d) { d["worlds"][0].erase("nameKey"); }, "world 1: \"nameKey\" is missing"},
        BadCase{"CurveFalls", [](json& d) { d["curve"][1]["level"] = 2; }, "curve point 2: levels must rise"},
        BadCase{"TextForCount", [](json& d) { d["curve"][0]["gameTime"] = "long"; },
                "curve point 1: \"gameTime\" is not a number"},
        BadCase{"BadMode", [](json& d) { d["daily"][0]["mode"] = 4; }, "daily band 1: \"mode\" must be 0 (EASY) to 3 (HELL)"},
        BadCase{"NotAnObject", [](json& d) { d = json::array(); }, "the description is not a JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
