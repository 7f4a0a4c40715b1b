// The level shortcut of the program (`--level WORLD:INDEX`, which starts that level as soon as
// the launch is in a level or at home) on a fresh data folder, where the launch has already
// gone into the tutorial level: what the player is left with afterwards, played by scripts.

#include "fixtures/WholeGame.h"
#include "play/GameMgr.h"
#include "progress/GameData.h"

namespace wholegame {
namespace {

class WholeGamePlayFaultsTest : public WholeGameTest {
protected:
  // The launch's tutorial level in play, then the shortcut's start, as the program makes it,
  // for a player past the tutorial (as one who reaches that world is: home would send a
  // player who has not done it straight back into it).
  void ShortcutTo(std::int32_t world, std::int32_t index) {
    ReachPlay();
    ASSERT_EQ(Dump()["play"]["uId"], GameMgr::kTutorialLevelId);
    GameData::Instance().SetHasFinishTutorial(true);
    GameData::Instance().CompleteGameGuide(GameType::LUMORA);
    GameMgr::Instance().PlayGame(GameType::LUMORA, world, index);
  }
  nlohmann::json RunAndRead(const std::string& script, const std::string& dumpFile) {
    EXPECT_EQ(RunScript(script), "");
    const std::string dumped = ReadText(DataDir() / dumpFile);
    if (dumped.empty()) {
      ADD_FAILURE() << "no dump written; the game is at " << Dump().dump(2);
      return nullptr;
    }
    return nlohmann::json::parse(dumped);
  }
};

TEST_F(WholeGamePlayFaultsTest, CancellingTheDownloadOfferedOverTheTutorialLeavesNothingOfThePlayOverHome) {
  ShortcutTo(3, 0);
  const nlohmann::json d = RunAndRead(
      "wait 1\n"
      "dump offer.json\n"
      "tapnode BtnCenter\n"
      "wait 1.5\n"
      "dump cancelled.json\n"
      "quit\n",
      "cancelled.json");
  ASSERT_TRUE(d.is_object());
  const nlohmann::json offer = nlohmann::json::parse(ReadText(DataDir() / "offer.json"));
  ASSERT_TRUE(offer["dialog"].is_object()) << offer.dump(2);
  EXPECT_EQ(offer["dialog"]["content"], "需要更新资源才可以继续游戏，确定更新么?");

  EXPECT_EQ(d["scene"], "Home");
  EXPECT_FALSE(HasContext(d, "GameContext")) << d["contexts"].dump();
  EXPECT_EQ(d["tip"], "更新取消");
  EXPECT_FALSE(state->NodeCentre("TopBar").has_value()) << "the play bar is still on screen";
  EXPECT_FALSE(GameMgr::Instance().isGameStart);
}

TEST_F(WholeGamePlayFaultsTest, ALevelStartedOverTheTutorialCanBeLeftAndCostsOneVitality) {
  ShortcutTo(1, 4);
  const nlohmann::json d = RunAndRead(
      "wait 2\n"
      "dump level5.json\n"
      "quit\n",
      "level5.json");
  ASSERT_TRUE(d.is_object());
  ASSERT_TRUE(d["play"].is_object()) << d.dump(2);
  EXPECT_EQ(d["play"]["uId"], 5);
  EXPECT_TRUE(IsPlaying(d)) << d["contexts"].dump();
  EXPECT_EQ(d["player"]["vitality"], GameData::START_VIT - 1);
  EXPECT_TRUE(state->NodeCentre("BtnBack").has_value());
  EXPECT_TRUE(state->NodeCentre("BtnPause").has_value());
}

}  // namespace
}  // namespace wholegame
