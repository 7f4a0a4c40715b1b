// A finished daily stage adds one star to the balance, once per stage: a day already complete
// counts no further stage and earns no further star when one of its levels is won again.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FlowTestSupport.h"
#include "daily/DailyManager.h"
#include "daily/DailyRegistration.h"
#include "platform/core/Clock.h"
#include "play/GameMgr.h"
#include "progress/GameData.h"

namespace {

class DailyStarTest : public flowtest::FlowTest {
protected:
  void SetUp() override {
    FlowTest::SetUp();
    auto ms = engine::Clock::ParseIso8601("2026-03-07T10:00:00+08:00");
    ASSERT_TRUE(ms);
    engine::Clock::SetUtcMilliseconds(*ms);
    RegisterDaily();
    // Every picture is there, answered at once.
    DailyManager::SetPictureCheck([](const std::string&, std::function<void(bool)> answer) { answer(true); });
    Start(flowtest::Table({{20}}, 10));
    DailyManager::Instance().Init();
  }
  static DailyManager& Daily() { return DailyManager::Instance(); }
  static std::int32_t Stars() { return GameData::Instance().Star(); }
};

TEST_F(DailyStarTest, EachFinishedStageAddsOneStarAndACompleteDayAddsNoMore) {
  const std::int32_t start = Stars();
  Daily().PlayGame(2026, 3, 7);
  Settle();
  for (std::int32_t stage = 1; stage <= DailyManager::LEVEL_COUNT; ++stage) {
    GameMgr::Instance().LevelComplete(false);
    EXPECT_EQ(Daily().GetCurProgress(), stage);
    EXPECT_EQ(Stars(), start + stage * DailyManager::kStageStars);
    if (stage < DailyManager::LEVEL_COUNT) {
      Daily().NextDaily();
      Settle();
    }
  }
  ASSERT_FALSE(Daily().IsNext());

  // The complete day played again (the result screen's restart in daily mode): its win
  // neither counts a fourth stage nor earns a star.
  GameMgr& flow = GameMgr::Instance();
  flow.PlayDailyGame(flow.gameType, flow.currentWorldId, flow.currentLevelIndex, "第3阶段");
  Settle();
  GameMgr::Instance().LevelComplete(false);
  EXPECT_EQ(Daily().GetCurProgress(), DailyManager::LEVEL_COUNT);
  EXPECT_EQ(Stars(), start + DailyManager::LEVEL_COUNT * DailyManager::kStageStars);

  // The stars are in the player data's document that the save file stores.
  GameData::Instance().SaveData(true);
  Restart();
  Start(flowtest::Table({{20}}, 10));
  EXPECT_EQ(Stars(), start + DailyManager::LEVEL_COUNT * DailyManager::kStageStars);
}

}  // namespace
