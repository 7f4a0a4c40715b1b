// Automation scripts played against the whole game from the moment level 1 is in play: one
// finds every difference, one lets the countdown run out; both end on the result screen and
// the dump they write says how the level ended.

#include "fixtures/WholeGame.h"
#include "progress/GameData.h"

namespace wholegame {
namespace {

class WholeGameScriptTest : public WholeGameTest {
protected:
  // Runs a script of tests/app/fixtures; the dump it wrote into the test's folder.
  nlohmann::json RunFixture(const std::string& script, const std::string& dumpFile, double dt) {
    const std::string text = ReadText(testsupport::SourcePath("tests/app/fixtures/" + script));
    EXPECT_FALSE(text.empty()) << script;
    EXPECT_EQ(RunScript(text, dt), "");
    const std::string dumped = ReadText(DataDir() / dumpFile);
    if (dumped.empty()) {
      ADD_FAILURE() << "no dump written; the game is at " << Dump().dump(2);
      return nullptr;
    }
    return nlohmann::json::parse(dumped);
  }
};

TEST_F(WholeGameScriptTest, FindingEveryDifferenceOfLevelOneEndsOnTheResultScreenAsAWin) {
  ReachPlay();
  const int differences = static_cast<int>(Dump()["play"]["statuses"].size());
  const int timeAtStart = Dump()["play"]["gameTime"];
  const nlohmann::json d = RunFixture("find_every_difference.txt", "found.json", kFrame);
  ASSERT_TRUE(d.is_object());

  EXPECT_TRUE(OnResult(d)) << d["contexts"].dump();
  EXPECT_FALSE(HasContext(d, "GameContext")) << "the play screen closed itself";
  const auto& play = d["play"];
  ASSERT_TRUE(play.is_object()) << d.dump(2);
  EXPECT_EQ(play["uId"], 1);
  EXPECT_TRUE(play["isOver"].get<bool>());
  EXPECT_EQ(play["clickIndex"], differences);
  EXPECT_EQ(Found(d), differences) << play["statuses"].dump();
  EXPECT_GT(play["gameTime"].get<int>(), 0);
  EXPECT_LT(play["gameTime"].get<int>(), timeAtStart) << "the countdown ran while the player looked";
  EXPECT_EQ(d["player"]["completed"]["1"], 1);
  EXPECT_EQ(d["player"]["vitality"], GameData::START_VIT);
  EXPECT_EQ(d["player"]["coins"], GameData::START_COIN + 5);
  EXPECT_TRUE(state->NodeCentre("SucceedGo").has_value());
  EXPECT_TRUE(std::filesystem::file_size(DataDir() / "found.png") > 0);
}

TEST_F(WholeGameScriptTest, LettingTheTimeRunOutEndsOnTheResultScreenAsATimeOut) {
  ReachPlay();
  // Whole seconds a frame: the countdown ticks once a second of game time either way.
  const nlohmann::json d = RunFixture("let_time_run_out.txt", "timeout.json", 0.25);
  ASSERT_TRUE(d.is_object());

  EXPECT_TRUE(OnResult(d)) << d["contexts"].dump();
  const auto& play = d["play"];
  ASSERT_TRUE(play.is_object()) << d.dump(2);
  EXPECT_EQ(play["uId"], 1);
  EXPECT_TRUE(play["isOver"].get<bool>());
  EXPECT_EQ(play["gameTime"], 0);
  EXPECT_EQ(Found(d), 0) << play["statuses"].dump();
  EXPECT_EQ(play["clickIndex"], 0);
  // A time-out still counts the level as played and still brings the finish coins.
  EXPECT_EQ(d["player"]["completed"]["1"], 1);
  EXPECT_EQ(d["player"]["coins"], GameData::START_COIN + 5);
  EXPECT_TRUE(state->NodeCentre("FailedGo").has_value());
  EXPECT_FALSE(state->NodeCentre("SucceedGo").has_value());
}

}  // namespace
}  // namespace wholegame
