// A level through the flow manager: vitality on start and after a win, the queued start
// with the play screen, completion with and without time-out, the next level, the daily
// start, hints, continues and leaving for home, with their analytics records.

#include <gtest/gtest.h>

#include <string>

#include "FlowTestSupport.h"
#include "ads/AdTool.h"
#include "menus/HomeContext.h"
#include "platform/core/Time.h"
#include "play/GameContext.h"
#include "play/GameMgr.h"
#include "progress/GameData.h"
#include "ui/HUIEventManager.h"

namespace flowtest {
namespace {

// Each test loads a table with Start, drives the manager through Mgr(), and then reads the
// player's record, the screen stack and the analytics events. Start has to come first, because the
// levels and the record come from it.
class FlowLevelTest : public FlowTest {
protected:
  GameMgr& Mgr() { return GameMgr::Instance(); }
  GameData& Data() { return GameData::Instance(); }
  // Dereferences without a check. Start has already asserted that the LUMORA record exists.
  PrefsGameInfo& Record() { return *Data().GetGameInfo(GameType::LUMORA); }
  // Not the first level of its group, so no picture check is made.
  void Play(std::int32_t world, std::int32_t index) {
    Mgr().PlayGame(GameType::LUMORA, world, index);
    // PlayGame only queues the play screen, so frames have to run before the level counts as
    // started.
    Settle();
  }
};

TEST_F(FlowLevelTest, EmptyVitalityShowsTheTipSpendsNothingAndGoesHome) {
  Start(Table({{5}}, 10));
  Data().SetVit(0);
  Mgr().PlayGame(GameType::LUMORA, 1, 1);
  EXPECT_EQ(Data().Vit(), 0);
  ASSERT_EQ(Tips().size(), 1u);
  EXPECT_EQ(Tips()[0], "体力不足!");
  EXPECT_TRUE(Events("GameStart").empty());
  // The reason for leaving ends the event name, just as BackHome("Pause") is recorded as
  // game_back_home_Pause.
  auto back = Events("game_back_home_Vit Empty");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_TRUE(back[0]["params"].contains("useTime"));

  // Home loads after the leave delay, and the home screen is pushed.
  Run(0.3);
  // The two runs bracket the delay: Home must not be active after 0.3 seconds, but must be by 0.8.
  EXPECT_NE(ActiveScene(), "Home");
  Run(0.5);
  EXPECT_EQ(ActiveScene(), "Home");
  EXPECT_EQ(CountOnStack<HomeContext>(), 1);
  EXPECT_EQ(CountOnStack<GameContext>(), 0);
  EXPECT_FALSE(Mgr().isGameStart);
}

TEST_F(FlowLevelTest, AStartSpendsOneVitalityAndAWinGivesItBackUpToFive) {
  struct Case {
    std::int32_t before, afterStart, afterWin, afterTimeout;
  };
  Start(Table({{5}}, 10));
  // From 5 a start leaves 4, a win brings back 5 and a time-out keeps 4. From 7 a start leaves 6,
  // which is already above five, so a win neither adds a point nor cuts the value down.
  for (const Case& c : {Case{5, 4, 5, 4}, Case{1, 0, 1, 0}, Case{7, 6, 6, 6}}) {
    SCOPED_TRACE(c.before);
    for (bool timeout : {false, true}) {
      Data().SetVit(c.before);
      Play(1, 1);
      EXPECT_EQ(Data().Vit(), c.afterStart);
      // This also ends the play. Without it the next pass would start over a running level and
      // spend nothing.
      Mgr().LevelComplete(timeout);
      EXPECT_EQ(Data().Vit(), timeout ? c.afterTimeout : c.afterWin);
    }
  }
}

TEST_F(FlowLevelTest, ALevelStartedOverOneInPlayIsPaidByItAndTheNextStartFromHomePaysAgain) {
  Start(Table({{5}}, 10));
  // Three starts cost two points here: 3 becomes 2, stays 2 for the takeover, and becomes 1 after
  // leaving and starting again.
  Data().SetVit(3);
  Play(1, 1);
  ASSERT_TRUE(Mgr().isGameStart);
  EXPECT_EQ(Data().Vit(), 2);
  // Taken over before it ended: the new level uses the vitality the first one took.
  Play(1, 3);
  EXPECT_EQ(Data().Vit(), 2);
  EXPECT_EQ(Mgr().currentLevelIndex, 3);
  // The takeover must not leave a second play screen on the stack.
  EXPECT_EQ(CountOnStack<GameContext>(), 1);
  // Leaving ends the play; a start from home pays again.
  Mgr().BackHome("Pause");
  EXPECT_FALSE(Mgr().isGameStart);
  // Lets the delayed load of Home finish before the next start.
  Run(1.0);
  Play(1, 2);
  EXPECT_EQ(Data().Vit(), 1);
}

TEST_F(FlowLevelTest, TheQueuedStartPushesThePlayScreenInThePlaySceneAndRecordsTheStart) {
  Start(Table({{5}}, 10));
  Mgr().PlayGame(GameType::LUMORA, 1, 2);
  // Stored at once; the screen comes on the next main-thread turn.
  EXPECT_EQ(Mgr().currentWorldId, 1);
  EXPECT_EQ(Mgr().currentLevelIndex, 2);
  EXPECT_EQ(Record().lastPlayWorldId, 1);
  EXPECT_EQ(Record().lastPlayLevelIndex, 2);
  EXPECT_EQ(Data().LastPlayGame(), GameType::LUMORA);
  // No frame has run yet, so the play is still only queued, although its GameStart event is
  // already recorded.
  EXPECT_FALSE(Mgr().isGameStart);
  auto started = Events("GameStart");
  ASSERT_EQ(started.size(), 1u);
  // The label is the world id and the zero-based level index, so "1-2" is the third level of world
  // 1.
  EXPECT_EQ(started[0]["params"], (nlohmann::json{{"level", "1-2"}}));

  Settle();
  EXPECT_TRUE(Mgr().isGameStart);
  EXPECT_EQ(ActiveScene(), "GameLUMORA");
  auto screen = Top<GameContext>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->title, "");
  EXPECT_EQ(Stack().size(), 1u);  // the loading cover is gone again
  EXPECT_EQ(Mgr().GetGameMode(), GameInfo::MODE::Normal);
  EXPECT_EQ(Mgr().GetCurMgr().GetGameInfo().levelIndex, 2);
}

TEST_F(FlowLevelTest, AWinCompletesTheLevelAdvancesTheLastPlayedLevelAndTellsTheScreens) {
  Start(Table({{5}}, 10));
  stUIEventParams seen;
  int completed = 0;
  // The event is copied out, so its parameters can be checked after the listener has returned.
  HUIEventManager::Instance().AddUIEventListener(enUIEventID::UI_Game_Completed, [&](HUIEvent& e) {
    seen = e.m_eventParams;
    ++completed;
  });
  Play(1, 1);
  Mgr().SetProgress(1, 0);
  Mgr().LevelComplete(false);
  Frames(1);

  EXPECT_FALSE(Mgr().isGameStart);
  EXPECT_TRUE(Record().GetLevel(1, 1)->IsCompleted);
  // The win moves the stored index from 1 to 2, the level that a next start would play.
  EXPECT_EQ(Record().lastPlayLevelIndex, 2);
  // The win sets this flag. After a time-out it stays false.
  EXPECT_TRUE(Record().IsGuide);
  EXPECT_TRUE(Data().HasFinishTutorial());
  ASSERT_EQ(completed, 1);
  EXPECT_EQ(seen.int_param1, 1);
  EXPECT_EQ(seen.int_param2, 1);
  EXPECT_TRUE(seen.bool_param1);
  EXPECT_FALSE(seen.bool_param2);
  EXPECT_EQ(seen.gameType, GameType::LUMORA);
  auto finish = Events("GameFinish");
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_EQ(finish[0]["params"]["level"], "1-1");
  // The flag is recorded as the text "True" or "False", not as a JSON boolean.
  EXPECT_EQ(finish[0]["params"]["isTimeout"], "False");
}

TEST_F(FlowLevelTest, ATimeOutCompletesTheLevelButNextPlaysItAgain) {
  Start(Table({{5}}, 10));
  Play(1, 1);
  Mgr().LevelComplete(true);
  // A time-out still marks the level completed, but the stored index stays at 1, so the next start
  // repeats it.
  EXPECT_TRUE(Record().GetLevel(1, 1)->IsCompleted);
  EXPECT_EQ(Record().lastPlayLevelIndex, 1);
  EXPECT_FALSE(Record().IsGuide);
  EXPECT_EQ(Events("GameFinish").at(0)["params"]["isTimeout"], "True");

  Mgr().PlayNextLevel();
  Settle();
  EXPECT_EQ(Mgr().currentLevelIndex, 1);
  auto started = Events("GameStart");
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[1]["params"]["level"], "1-1");

  // After a win, next moves on.
  Mgr().LevelComplete(false);
  Mgr().PlayNextLevel();
  Settle();
  EXPECT_EQ(Mgr().currentLevelIndex, 2);
}

TEST_F(FlowLevelTest, NextAfterTheLastLevelOfAWorldMovesToTheNextWorldAndAfterTheLastWorldGoesHome) {
  // Two worlds of five: no generated level is needed at their ends.
  Start(Table({{5}, {5}}, 20));
  // Indexes count from zero, so 4 is the last of the five levels.
  Play(1, 4);
  Mgr().LevelComplete(false);
  // With a world stored beside it, -1 says that this world is played to its end. The next start
  // then takes index 0 of the world after it, here 2-0.
  EXPECT_EQ(Record().lastPlayLevelIndex, -1);
  Mgr().PlayNextLevel();
  Settle();
  EXPECT_EQ(Mgr().currentWorldId, 2);
  EXPECT_EQ(Mgr().currentLevelIndex, 0);
  EXPECT_EQ(Events("GameStart").back()["params"]["level"], "2-0");

  // Jumps to the end of world 2 within the running play, so no further start is needed.
  Mgr().currentLevelIndex = 4;
  Mgr().LevelComplete(false);
  // Read after the win, so its returned point is already included and any later change would come
  // from PlayNextLevel.
  std::int32_t vit = Data().Vit();
  std::size_t starts = Events("GameStart").size();
  Mgr().PlayNextLevel();
  Run(0.5);
  EXPECT_EQ(ActiveScene(), "Home");
  EXPECT_EQ(CountOnStack<HomeContext>(), 1);
  EXPECT_EQ(Data().Vit(), vit);
  EXPECT_EQ(Events("GameStart").size(), starts);
}

TEST_F(FlowLevelTest, UseTimeIsTheRealTimeFromStartToEnd) {
  Start(Table({{5}}, 10));
  Play(1, 1);
  Run(7.5);
  Mgr().LevelComplete(false);
  auto finish = Events("GameFinish");
  ASSERT_EQ(finish.size(), 1u);
  // The time is recorded as text and has to be parsed before it can be compared.
  float useTime = std::stof(finish[0]["params"]["use_time"].get<std::string>());
  // Settle's frames ran after the start as well.
  EXPECT_NEAR(useTime, 7.5 + 6 / 60.0, 1.5 / 60.0);
  // The next measure starts at the end of this one.
  Run(2);
  Mgr().BackHome("Pause");
  float away = std::stof(Events("game_back_home_Pause").at(0)["params"]["useTime"].get<std::string>());
  // Had the measure not restarted at the finish, this would be about 9.6 instead of 2.
  EXPECT_NEAR(away, 2, 1.5 / 60.0);
}

TEST_F(FlowLevelTest, AdsAreSwitchedOnAfterFinishingLevelThree) {
  Start(Table({{6}}, 10));
  // Index 2 is the third level, so ads stay off for the first two passes and are on after the
  // last. Finishing by time-out is enough.
  for (std::int32_t index : {0, 1, 2}) {
    Mgr().currentWorldId = 1;
    Mgr().currentLevelIndex = index;
    Mgr().LevelComplete(true);
    EXPECT_EQ(AdTool::inst().IsAdUnlock(), index >= 2) << index;
  }
}

TEST_F(FlowLevelTest, ADailyLevelPlaysWithItsTitleAndLeavesTheLastPlayedLevelAlone) {
  Start(Table({{5}}, 10));
  // Differs from the daily level's index 1, so an overwrite by the daily play would show.
  Record().lastPlayLevelIndex = 3;
  Mgr().PlayDailyGame(GameType::LUMORA, 1, 1, "3月7日");
  // Checked before any frame runs: the point is spent by the call itself, not when the screen
  // opens.
  EXPECT_EQ(Data().Vit(), 4);
  Settle();
  auto screen = Top<GameContext>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->title, "3月7日");
  EXPECT_TRUE(Mgr().isGameStart);
  EXPECT_EQ(Mgr().GetGameMode(), GameInfo::MODE::Daily);
  EXPECT_EQ(Record().lastPlayLevelIndex, 3);
  EXPECT_EQ(Events("DailyGameStart").at(0)["params"], (nlohmann::json{{"level", "1-1"}}));
  EXPECT_TRUE(Events("GameStart").empty());

  Mgr().LevelComplete(false);
  // Even a won daily level leaves the normal progress of the same level untouched.
  EXPECT_FALSE(Record().GetLevel(1, 1)->IsCompleted);
  EXPECT_EQ(Record().lastPlayLevelIndex, 3);
  auto finish = Events("DailyGameFinish");
  ASSERT_EQ(finish.size(), 1u);
  // Daily records carry their time under this key, where the normal finish uses use_time.
  EXPECT_TRUE(finish[0]["params"].contains("daily_time"));
  EXPECT_EQ(finish[0]["params"]["level"], "1-1");
  EXPECT_TRUE(Events("GameFinish").empty());

  // Without vitality a daily start only shows the tip.
  Data().SetVit(0);
  Mgr().PlayDailyGame("3月7日");
  EXPECT_EQ(Tips().back(), "体力不足!");
  EXPECT_EQ(Events("DailyGameStart").size(), 1u);
  // Unlike PlayGame, a daily start refused for lack of vitality does not leave for home.
  EXPECT_TRUE(Events("game_back_home_Vit Empty").empty());
}

TEST_F(FlowLevelTest, AHintAsksThePlayAndIsRecorded) {
  Start(Table({{5}}, 10));
  Play(1, 2);
  int hints = 0;
  HUIEventManager::Instance().AddUIEventListener(enUIEventID::UI_Game_Hint, [&](HUIEvent&) { ++hints; });
  Run(1);
  Mgr().DoHint("FreeHint");
  // No frame runs in between, so the listener must be reached within the DoHint call.
  EXPECT_EQ(hints, 1);
  auto hint = Events("game_hint");
  ASSERT_EQ(hint.size(), 1u);
  EXPECT_EQ(hint[0]["params"]["level"], "1-2");
  EXPECT_EQ(hint[0]["params"]["game"], "LUMORA");
  EXPECT_EQ(hint[0]["params"]["source"], "FreeHint");
  // This is the time since start-up, not the time spent in the level that use_time gives.
  EXPECT_NEAR(std::stof(hint[0]["params"]["time"].get<std::string>()), engine::Time::realtimeSinceStartup(), 0.01);
}

TEST_F(FlowLevelTest, AContinueRestartsThePlayAndPushesThePlayScreenAgain) {
  Start(Table({{5}}, 10));
  Play(1, 2);
  Mgr().LevelComplete(true);
  // Empties the stack, so the play screen found below can only be the one the continue pushed.
  ContextManager::Instance().PopAll();
  Mgr().ResurgenceGame();
  // A continue takes effect within the call, whereas PlayGame needs frames to run first.
  EXPECT_TRUE(Mgr().isGameStart);
  EXPECT_EQ(Events("GameFailedContinue").at(0)["params"], (nlohmann::json{{"level", "1-2"}}));
  ASSERT_NE(Top<GameContext>(), nullptr);
  EXPECT_EQ(Top<GameContext>()->title, "");
}

TEST_F(FlowLevelTest, LaunchPlaysTheLastPlayedLevelOfTheFirstWorld) {
  Start(Table({{5}}, 10));
  Record().lastPlayLevelIndex = 2;
  // Locked on purpose, so that the launch has to unlock it.
  Record().IsUnlock = false;
  Mgr().GameLaunch(GameType::LUMORA, true);
  Settle();
  EXPECT_TRUE(Record().IsUnlock);
  EXPECT_TRUE(Mgr().autoUseHint);
  EXPECT_EQ(Mgr().currentWorldId, 1);
  EXPECT_EQ(Mgr().currentLevelIndex, 2);
  EXPECT_TRUE(Mgr().isGameStart);

  // A record that never played starts at index 0.
  Record().lastPlayLevelIndex = -1;
  Mgr().InitGame();
  EXPECT_EQ(Mgr().currentLevelIndex, 0);
}

TEST_F(FlowLevelTest, StartFromHomeGoesOnInTheLastPlayedWorld) {
  Start(Table({{3}, {3}, {3}}, 20));
  struct Case {
    std::int32_t lastWorld, lastIndex;
    std::int32_t world, index;
  };
  // {-1, -1} is a record that never played and gives 1-0. {1, -1} has finished world 1 and goes on
  // at 2-0. {3, -1} has finished the last world, so it stays there at index 0. World 9 is not in
  // the table, so world 1 is taken while the stored index 1 is kept.
  for (const Case& c : {Case{-1, -1, 1, 0}, Case{1, 1, 1, 1}, Case{2, 2, 2, 2}, Case{1, -1, 2, 0},
                        Case{3, -1, 3, 0}, Case{9, 1, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.lastWorld) + "-" + std::to_string(c.lastIndex));
    Record().lastPlayWorldId = c.lastWorld;
    Record().lastPlayLevelIndex = c.lastIndex;
    Mgr().InitGame();
    EXPECT_EQ(Mgr().currentWorldId, c.world);
    EXPECT_EQ(Mgr().currentLevelIndex, c.index);
  }
  // A level played in the second world is where the next start goes on.
  Play(2, 1);
  Mgr().LevelComplete(false);
  Mgr().InitGame();
  // Winning index 1 stored index 2, so the start goes on at 2-2 and does not fall back to world 1.
  EXPECT_EQ(Mgr().currentWorldId, 2);
  EXPECT_EQ(Mgr().currentLevelIndex, 2);
}

TEST_F(FlowLevelTest, EnterMainLoadsHomeWithoutTheCoverAndPushesTheHomeScreen) {
  Start(Table({{5}}, 10));
  Mgr().EnterMain();
  // A loading cover would already be on the stack here, before the first frame.
  EXPECT_EQ(Stack().size(), 0u);
  Run(0.5);
  EXPECT_EQ(ActiveScene(), "Home");
  ASSERT_NE(Top<HomeContext>(), nullptr);
  EXPECT_EQ(Stack().size(), 1u);
}

TEST_F(FlowLevelTest, EnterMainOverAPlayEndsItAndLeavesNothingOfItOverHome) {
  Start(Table({{5}}, 10));
  Play(1, 1);
  ASSERT_EQ(CountOnStack<GameContext>(), 1);
  Mgr().EnterMain();
  // The play ends at once, before the Home scene has loaded.
  EXPECT_FALSE(Mgr().isGameStart);
  Run(0.5);
  EXPECT_EQ(ActiveScene(), "Home");
  ASSERT_NE(Top<HomeContext>(), nullptr);
  // The play screen has to be gone, not merely covered by the home screen.
  EXPECT_EQ(Stack().size(), 1u);
}

// The flow reaches the home screen only through the opener the menus install.
TEST_F(FlowLevelTest, WithoutTheMenusGoingHomeLoadsTheSceneAndWarns) {
  Start(Table({{5}}, 10));
  // The fixture's set-up installed the opener through RegisterMenus, so it is removed only now.
  GameMgr::SetHomeOpener({});
  engine::LogCapture log;
  Mgr().EnterMain();
  Run(0.5);
  EXPECT_EQ(ActiveScene(), "Home");
  EXPECT_EQ(Stack().size(), 0u);
  std::size_t warnings = 0;
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Warning && line.text.find("no home screen to open") != std::string::npos)
      ++warnings;
  // The missing opener is reported exactly once, and the scene load goes ahead regardless.
  EXPECT_EQ(warnings, 1u);
}

}  // namespace
}  // namespace flowtest
