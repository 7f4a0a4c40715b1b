// The daily challenge's model: the month of first use, the per-day records and their counts,
// the stage starts with their titles, the pool of levels (filled by picture checks that
// answer later, drawn without repeats, kept across runs), a finished stage counted from the
// game flow, and the way back to the calendar.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FlowTestSupport.h"
#include "daily/DailyContext.h"
#include "daily/DailyManager.h"
#include "daily/DailyRegistration.h"
#include "launch/scenes/SceneMgr.h"
#include "platform/core/Clock.h"
#include "play/GameContext.h"
#include "play/GameMgr.h"
#include "progress/GameData.h"
#include "progress/PrefsManager.h"

namespace {

using flowtest::Table;

void SetLocalTime(const char* iso) {
  auto ms = engine::Clock::ParseIso8601(iso);
  ASSERT_TRUE(ms) << iso;
  engine::Clock::SetUtcMilliseconds(*ms);
}

class DailyModelTest : public flowtest::FlowTest {
protected:
  void SetUp() override {
    FlowTest::SetUp();
    SetLocalTime("2026-03-07T10:00:00+08:00");
  }

  // The app's start on the data folder with this table: the player data, then the daily
  // challenge, as the launch does; every picture present unless `missing` names its level.
  void Launch(const peskel::GameConfigAll& table, std::set<std::int32_t> missing = {}) {
    RegisterDaily();
    InstallChecks(std::move(missing));
    Start(table);
    Daily().Init();
  }

  // Picture checks that answer on a later frame, false for the levels named in `missing`
  // (the picture path ends "<group>-<index>-1"; the tables' groups hold 10 levels).
  void InstallChecks(std::set<std::int32_t> missing) {
    DailyManager::SetPictureCheck([this, missing](const std::string& path, std::function<void(bool)> answer) {
      const std::size_t dash = path.rfind('-', path.size() - 3);
      const std::size_t g = path.rfind('g', dash);
      const int group = std::stoi(path.substr(g + 1, dash - g - 1));
      const int index = std::stoi(path.substr(dash + 1));
      const std::int32_t uid = (group - 1) * kGroupSize + index;
      pending.emplace_back([answer, exists = !missing.count(uid)] { answer(exists); });
    });
  }
  // Answers the checks asked so far.
  void AnswerChecks() {
    while (!pending.empty()) {
      auto next = std::move(pending.front());
      pending.pop_front();
      next();
    }
  }

  static DailyManager& Daily() { return DailyManager::Instance(); }
  static DailyInfo& Info() { return Daily().Info(); }
  std::shared_ptr<GameContext> PlayScreen() const { return Top<GameContext>(); }

  // Starts the next stage of that day and lets it reach its play screen.
  std::string StartStage(std::int32_t y, std::int32_t m, std::int32_t d) {
    Daily().PlayGame(y, m, d);
    Settle();
    auto screen = PlayScreen();
    return screen ? screen->title : std::string("(no play screen)");
  }

  static constexpr std::int32_t kGroupSize = 10;
  std::deque<std::function<void()>> pending;
};

TEST_F(DailyModelTest, TheFirstLaunchStoresItsMonthAndLaterLaunchesKeepIt) {
  Launch(Table({{20}}, kGroupSize));
  EXPECT_EQ(Daily().FirshYear(), 2026);
  EXPECT_EQ(Daily().FirshMonth(), 3);

  // A launch two months later, on the stored data.
  Restart();
  SetLocalTime("2026-05-02T09:00:00+08:00");
  Launch(Table({{20}}, kGroupSize));
  EXPECT_EQ(Daily().FirshYear(), 2026);
  EXPECT_EQ(Daily().FirshMonth(), 3);
}

TEST_F(DailyModelTest, RecordsAreMadeOnlyOnDemandAndTheMonthCountsOnlyCompleteDays) {
  Launch(Table({{20}}, kGroupSize));
  EXPECT_EQ(Daily().GetProgress(2026, 3, 5, false), 0);
  EXPECT_TRUE(Info().data().empty());
  EXPECT_EQ(Daily().Get(2026, 3, 5, false), nullptr);

  struct Day {
    std::int32_t y, m, d, p;
  };
  for (const Day& day : {Day{2026, 3, 1, 3}, Day{2026, 3, 2, 2}, Day{2026, 3, 4, 3}, Day{2026, 4, 1, 3},
                         Day{2025, 3, 9, 3}, Day{2026, 3, 6, 1}})
    Daily().Get(day.y, day.m, day.d, true)->progress() = day.p;
  EXPECT_EQ(Daily().GetMonthCompleteCount(2026, 3), 2);
  EXPECT_EQ(Daily().GetMonthCompleteCount(2026, 4), 1);
  EXPECT_EQ(Daily().GetMonthCompleteCount(2026, 2), 0);
  EXPECT_FLOAT_EQ(Daily().GetProgressScale(2026, 3, 2), 2 * DailyManager::kStageScale);
  // One record per date: asking again with create finds the same one.
  const std::size_t count = Info().data().size();
  EXPECT_EQ(Daily().GetProgress(2026, 3, 2, true), 2);
  EXPECT_EQ(Info().data().size(), count);
}

TEST_F(DailyModelTest, StagesOfADayAreTitledByTheirNumberAndCountedFromTheGameFlow) {
  Launch(Table({{20}}, kGroupSize));
  AnswerChecks();
  EXPECT_EQ(StartStage(2026, 3, 7), "第1阶段");
  ASSERT_NE(Daily().Get(2026, 3, 7, false), nullptr);
  EXPECT_EQ(Daily().GetProgress(2026, 3, 7, false), 0);
  EXPECT_EQ(GameMgr::Instance().GetGameMode(), GameInfo::MODE::Daily);
  EXPECT_EQ(Daily().GetCurTime(), "2026-3-7");

  // The play's end counts the stage through the hooks the daily challenge installed.
  GameMgr::Instance().LevelComplete(false);
  EXPECT_EQ(Daily().GetProgress(2026, 3, 7, false), 1);
  auto finish = Events("DailyGameFinish");
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_EQ(finish[0]["params"]["daily_time"], "2026-3-7");
  EXPECT_TRUE(Daily().IsNext());

  Daily().NextDaily();
  Settle();
  ASSERT_NE(PlayScreen(), nullptr);
  EXPECT_EQ(PlayScreen()->title, "第2阶段");
  GameMgr::Instance().LevelComplete(false);
  EXPECT_EQ(StartStage(2026, 3, 7), "第3阶段");
  GameMgr::Instance().LevelComplete(false);
  EXPECT_EQ(Daily().GetCurProgress(), 3);
  EXPECT_FALSE(Daily().IsNext());
  EXPECT_FLOAT_EQ(Daily().GetCurProgressScale(), 3 * DailyManager::kStageScale);
  EXPECT_EQ(Daily().GetMonthCompleteCount(2026, 3), 1);
  // The pool level ids are ordinary levels above the tutorial level.
  EXPECT_NE(GameMgr::Instance().GetCurLevel()->uId(), 1);
}

TEST_F(DailyModelTest, ThePoolHoldsEveryLevelWithPicturesAndHandsEachOutOnce) {
  // 200 levels; level 1 never enters, four others lack their first picture.
  const std::set<std::int32_t> missing = {17, 64, 128, 200};
  Launch(Table({{100}, {100}}, kGroupSize), missing);
  EXPECT_TRUE(Daily().IsRefilling());
  EXPECT_TRUE(Info().playingLevelId().empty());  // the checks have not answered yet
  AnswerChecks();
  EXPECT_FALSE(Daily().IsRefilling());
  ASSERT_EQ(Info().playingLevelId().size(), 195u);

  std::vector<std::int32_t> drawn;
  for (int i = 0; i < 195; ++i) drawn.push_back(Daily().GetPlayLevelId());
  std::vector<std::int32_t> expected;
  for (std::int32_t id = 2; id <= 200; ++id)
    if (!missing.count(id)) expected.push_back(id);
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, expected);

  // The last draw started the next refill at once; a second check does not ask again.
  EXPECT_TRUE(Daily().IsRefilling());
  const std::size_t asked = pending.size();
  Daily().CheckPlayId();
  EXPECT_EQ(pending.size(), asked);
  AnswerChecks();
  EXPECT_EQ(Info().playingLevelId().size(), 195u);
}

TEST_F(DailyModelTest, AStartOverAPoolStillFillingWaitsForItAndThePoolOutlivesARestart) {
  Launch(Table({{20}}, kGroupSize));
  Daily().PlayGame(2026, 3, 7);
  Settle();
  EXPECT_EQ(PlayScreen(), nullptr);  // nothing to draw yet: the start waits
  EXPECT_TRUE(Events("DailyGameStart").empty());
  AnswerChecks();
  Settle();
  ASSERT_NE(PlayScreen(), nullptr);
  EXPECT_EQ(PlayScreen()->title, "第1阶段");
  const std::vector<std::int32_t> pool = Info().playingLevelId();
  EXPECT_EQ(pool.size(), 18u);  // 19 levels above the first, one drawn
  GameMgr::Instance().LevelComplete(false);
  GameData::Instance().SaveData(true);

  Restart();
  Launch(Table({{20}}, kGroupSize));
  EXPECT_FALSE(Daily().IsRefilling());
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(Info().playingLevelId(), pool);
  EXPECT_EQ(Daily().GetProgress(2026, 3, 7, false), 1);
}

TEST_F(DailyModelTest, WithoutAnyPictureADrawFallsBackToAConfiguredLevel) {
  std::set<std::int32_t> all;
  for (std::int32_t id = 1; id <= 20; ++id) all.insert(id);
  Launch(Table({{20}}, kGroupSize), all);
  AnswerChecks();
  EXPECT_TRUE(Info().playingLevelId().empty());
  const std::int32_t id = Daily().GetPlayLevelId();
  EXPECT_GE(id, 2);
  EXPECT_LE(id, 20);
}

TEST_F(DailyModelTest, BackClosesEveryViewAndOpensTheCalendarOverHome) {
  Launch(Table({{20}}, kGroupSize));
  AnswerChecks();
  StartStage(2026, 3, 7);
  GameMgr::Instance().LevelComplete(false);
  Daily().Back("DailyCompleteView");
  EXPECT_TRUE(Stack().empty());
  Run(2.0);
  EXPECT_EQ(ActiveScene(), SceneMgr::HOME_SCENE);
  EXPECT_NE(Top<DailyContext>(), nullptr);
  EXPECT_EQ(Stack().size(), 1u);
  auto back = Events("game_back_daily_DailyCompleteView");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]["params"], (nlohmann::json{{"time", "2026-3-7"}}));
}

}  // namespace
