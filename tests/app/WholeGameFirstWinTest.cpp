// A fresh install's tutorial level won: finding its three differences brings the result
// screen with the win decoration, the 5 finish coins after its entry, the vitality spent on
// the start back again, and a save file that records the level and the tutorial as done.

#include "fixtures/WholeGame.h"
#include "progress/GameData.h"

namespace wholegame {
namespace {

class WholeGameFirstWinTest : public WholeGameTest {};

TEST_F(WholeGameFirstWinTest, FindingTheThreeDifferencesWinsWithCoinsVitalityAndASavedTutorial) {
  ReachPlay();
  // Like a player in the tutorial: the first tap goes where the hand points, once it points;
  // then each open difference in turn.
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) {
    const auto& st = s["play"]["statuses"];
    return !st.empty() && st[0] == "HandGuideClick";
  }, 10)) << "no guide on the first difference: " << Dump().dump(2);
  for (int found = 0; found < 3; ++found) {
    EXPECT_EQ(RunScript("finddiff\nframes 2\n"), "");
    EXPECT_EQ(Found(Dump()), found + 1) << Dump().dump(2);
    Advance(1.5);
  }

  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return OnResult(s); }, 15)) << Dump().dump(2);
  const nlohmann::json atResult = Dump();
  EXPECT_TRUE(atResult["play"]["isOver"].get<bool>());
  EXPECT_TRUE(state->NodeCentre("SucceedGo").has_value()) << "win decoration shown";
  EXPECT_FALSE(state->NodeCentre("FailedGo").has_value()) << "time-out decoration hidden";
  EXPECT_EQ(atResult["player"]["coins"], GameData::START_COIN) << "no coins before the entry animation";
  EXPECT_EQ(atResult["player"]["vitality"], GameData::START_VIT) << "the win gives the start's vitality back";

  // The finish coins come half a second after the entry animation, not with the screen.
  double coinsAfter = 0;
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return s["player"]["coins"] != GameData::START_COIN; }, 10,
                        kFrame, [&](const nlohmann::json&) { coinsAfter += kFrame; }));
  EXPECT_EQ(Dump()["player"]["coins"], GameData::START_COIN + 5);
  EXPECT_GE(coinsAfter, 0.5);

  // The result screen writes the save file; the level and the tutorial are done in it.
  const nlohmann::json saved = SavedProgress();
  ASSERT_TRUE(saved.is_object());
  EXPECT_TRUE(saved["hasFinishTutorial"].get<bool>());
  EXPECT_EQ(saved["user"]["vit"], GameData::START_VIT);
  const nlohmann::json* lumora = nullptr;
  for (const auto& game : saved["games"])
    if (game["gId"] == static_cast<int>(GameType::LUMORA)) lumora = &game;
  ASSERT_NE(lumora, nullptr) << saved.dump(2);
  EXPECT_TRUE((*lumora)["IsGuide"].get<bool>());
  ASSERT_FALSE((*lumora)["worlds"].empty());
  const auto& levels = (*lumora)["worlds"][0]["levels"];
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels[0]["Id"], 1);
  EXPECT_TRUE(levels[0]["IsCompleted"].get<bool>());
  ASSERT_GT(levels.size(), 1u);
  EXPECT_FALSE(levels[1]["IsCompleted"].get<bool>());
}

}  // namespace
}  // namespace wholegame
