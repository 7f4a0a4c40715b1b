// A level from the player's choice to its result on the generated content and the real play
// scene: the flow manager spends vitality, loads the rectangles and the scene, the
// controller plays, and the win comes back to the flow, which records it and gives the
// vitality back. A continue after a time-out gives the running play 60 seconds more.

#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "AnalyticsRecords.h"
#include "PlayTestSupport.h"
#include "config/PeskelConfig.h"
#include "launch/scenes/SceneMgr.h"
#include "platform/io/Paths.h"
#include "play/GameMgr.h"
#include "progress/GameData.h"
#include "progress/PrefsManager.h"

namespace playtest {
namespace {

class FlowPlaySceneTest : public PlayTest {
protected:
  void SetUp() override {
    PlayTest::SetUp();
    GameMgr::Instance().gameType = GameType::LUMORA;
    PrefsManager::inst().Initialize(false, std::nullopt);
    GameData::Instance().Init();
    SceneMgr::Instance()->Initialize();
    world = PeskelConfig::getConfig()->worlds().front().uId();
  }
  // Chooses level `index` of the first world and steps until its play runs and takes taps.
  void Choose(int index) {
    GameMgr::Instance().PlayGame(GameType::LUMORA, world, index);
    ASSERT_TRUE(RunUntil([] {
      return GameMgr::Instance().isGameStart && Games::Lumora::LumoraGameController::HasInstance() &&
             Games::Lumora::LumoraGameController::Instance().isTimerRunning();
    })) << "the chosen level did not start";
    Run(1.1);  // past the level-loading cover of the play's first second
  }
  std::size_t Records(const std::string& event) { return testsupport::AnalyticsEvents("TalkingData", event).size(); }
  std::int32_t world = 0;
};

TEST_F(FlowPlaySceneTest, AChosenLevelIsPlayedInThePlaySceneAndItsWinComesBackToTheFlow) {
  GameData& data = GameData::Instance();
  ASSERT_EQ(data.Vit(), 5);
  Choose(1);
  EXPECT_EQ(data.Vit(), 4);
  EXPECT_EQ(SceneMgr::activeSceneName, "GameLUMORA");
  EXPECT_EQ(Controller().levelId(), GameMgr::Instance().GetCurLevel()->uId());
  EXPECT_EQ(Records("GameStart"), 1u);

  const int need = Controller().successCnt();
  WaitPastInputGuard();
  for (int i = 0; i < need; ++i) {
    Tap(DiffPoint(1 + i % 2, i));
    Run(1.0);
  }
  ASSERT_TRUE(RunUntil([&] { return !completed.empty(); }));
  EXPECT_EQ(completed, std::vector<bool>{false});
  EXPECT_FALSE(GameMgr::Instance().isGameStart);
  EXPECT_EQ(data.Vit(), 5);
  PrefsGameInfo* record = data.GetGameInfo(GameType::LUMORA);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->GetLevel(world, 1)->IsCompleted);
  EXPECT_EQ(record->lastPlayLevelIndex, 2);
  EXPECT_EQ(Records("GameFinish"), 1u);

  // Next plays the following level in the same scene: the controller starts it afresh.
  GameMgr::Instance().PlayNextLevel();
  ASSERT_TRUE(RunUntil([&] { return Controller().levelId() == GameMgr::Instance().GetCurLevel()->uId(); }));
  EXPECT_EQ(GameMgr::Instance().currentLevelIndex, 2);
  EXPECT_EQ(data.Vit(), 4);
}

TEST_F(FlowPlaySceneTest, AContinueGivesTheTimedOutPlaySixtySecondsMore) {
  Choose(1);
  Controller().RefreshTime(-Controller().gameTime, false);
  ASSERT_TRUE(RunUntil([&] { return !completed.empty(); }));
  EXPECT_EQ(completed, std::vector<bool>{true});
  const std::int32_t left = Controller().gameTime;

  GameMgr::Instance().ResurgenceGame();
  Frames(2);
  EXPECT_EQ(Controller().gameTime, left + 60);
  EXPECT_TRUE(GameMgr::Instance().isGameStart);
  EXPECT_EQ(Records("GameFailedContinue"), 1u);
}

}  // namespace
}  // namespace playtest
