// The menus in the whole game: home after the tutorial, the world map with its current and
// locked worlds, world 1 finished by the bot and shown complete, its level grid playing a
// chosen level, world 2 unlocking once the player has its stars, and a player at 0
// vitality who waits on home until it refills.

#include <string>

#include "app/AutoPlay.h"
#include "fixtures/WholeGame.h"
#include "progress/GameData.h"

namespace wholegame {
namespace {

class WholeGameMenusTest : public WholeGameTest {
protected:
  static const nlohmann::json& Menus(const nlohmann::json& s) { return s["sections"]["menus"]; }
  static bool OnHome(const nlohmann::json& s) {
    return s["scene"] == "Home" && !s["contexts"].empty() && s["contexts"].back() == "HomeContext" &&
           Menus(s)["home"].is_object();
  }
  // The map is up and every card has come in.
  static bool OnMap(const nlohmann::json& s) {
    const auto& map = Menus(s)["map"];
    if (!map.is_object() || map["cards"].empty()) return false;
    for (const auto& card : map["cards"])
      if (!card["visible"].get<bool>()) return false;
    return true;
  }
  static std::string CardState(const nlohmann::json& s, int world) {
    for (const auto& card : Menus(s)["map"]["cards"])
      if (card["id"] == world) return card["state"];
    return "absent";
  }

  // The bot wins `levels` levels from the launch on, then the result screen's home button.
  void WinThenGoHome(int levels) {
    app::AutoPlay bot(levels, *state, kFrame);
    for (int frame = 0; frame < 30 * 60 * levels && bot.Tick(); ++frame) app::StepHeadlessFrame(kFrame);
    ASSERT_EQ(bot.exitCode(), 0) << bot.error() << Dump().dump(2);
    ASSERT_TRUE(OnResult(Dump())) << Dump().dump(2);
    EXPECT_EQ(RunScript("tapnode BtnClose\n"), "");
    ASSERT_TRUE(StepUntil(OnHome, 30)) << Dump().dump(2);
    Advance(1);
  }

  void OpenMap() {
    EXPECT_EQ(RunScript("tapnode BtnMap\n"), "");
    ASSERT_TRUE(StepUntil(OnMap, 10)) << Dump().dump(2);
    Advance(0.5);  // the cards' entry
  }
};

TEST_F(WholeGameMenusTest, AfterTheTutorialHomeLeadsToAMapWithWorldOneCurrentAndTheOthersLocked) {
  WinThenGoHome(1);
  const nlohmann::json home = Dump();
  EXPECT_EQ(Menus(home)["home"]["level"], "第2关");
  EXPECT_EQ(home["contexts"].size(), 1u);
  OpenMap();
  Advance(2);  // nothing unlocks later either
  const nlohmann::json map = Dump();
  ASSERT_EQ(Menus(map)["map"]["cards"].size(), 5u) << map.dump(2);
  EXPECT_EQ(CardState(map, 1), "Current");
  for (int world = 2; world <= 5; ++world) EXPECT_EQ(CardState(map, world), "Lock") << world;
  EXPECT_EQ(Menus(map)["map"]["cards"][0]["stars"], "1/20");
  EXPECT_EQ(map["contexts"], nlohmann::json::array({"WorldSelectContext"}));

  // A locked world refuses; back is home again.
  EXPECT_EQ(RunScript("tapnode 2\nframes 2\n"), "");
  EXPECT_EQ(Dump()["tip"], "当前关卡未解锁,请挑战关卡或每日挑战获得星星以解锁更多关卡!");
  EXPECT_EQ(RunScript("tapnode BtnBack\n"), "");
  ASSERT_TRUE(StepUntil(OnHome, 5)) << Dump().dump(2);
  Advance(0.5);  // home's entry

  // World 1 chosen from the map plays its next level.
  OpenMap();
  EXPECT_EQ(RunScript("tapnode 1\n"), "");
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return IsPlaying(s); }, 20)) << Dump().dump(2);
  EXPECT_EQ(Dump()["play"]["world"], 1);
  EXPECT_EQ(Dump()["play"]["levelIndex"], 1);
}

TEST_F(WholeGameMenusTest, AFinishedWorldShowsCompleteAndItsGridPlaysAChosenLevel) {
  WinThenGoHome(20);
  ASSERT_EQ(Dump()["player"]["completed"]["1"], 20) << Dump().dump(2);
  OpenMap();
  Advance(1);
  nlohmann::json map = Dump();
  EXPECT_EQ(CardState(map, 1), "UnLock");
  EXPECT_EQ(Menus(map)["map"]["cards"][0]["stars"], "20/20");
  EXPECT_EQ(CardState(map, 2), "Current") << "the stars of twenty wins open world 2";

  EXPECT_EQ(RunScript("tapnode 1\n"), "");
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return Menus(s)["grid"].is_object(); }, 5)) << Dump().dump(2);
  Advance(0.5);
  const nlohmann::json grid = Dump();
  EXPECT_EQ(grid["contexts"], nlohmann::json::array({"LevelSelectContext"}));
  const auto& buttons = Menus(grid)["grid"]["buttons"];
  ASSERT_EQ(buttons.size(), 20u);
  for (const auto& button : buttons) {
    EXPECT_TRUE(button["open"].get<bool>()) << button;
    EXPECT_TRUE(button["star"].get<bool>()) << button;
  }
  EXPECT_EQ(RunScript("tapnode 5\n"), "");
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return IsPlaying(s); }, 20)) << Dump().dump(2);
  EXPECT_EQ(Dump()["play"]["world"], 1);
  EXPECT_EQ(Dump()["play"]["levelIndex"], 4);
}

// The player's data is given the stars at once, as a save would bring them.
TEST_F(WholeGameMenusTest, WithEnoughStarsWorldTwoShowsItsLockThenUnlocks) {
  WinThenGoHome(1);
  GameData::Instance().SetStar(20);
  OpenMap();
  EXPECT_EQ(CardState(Dump(), 2), "Lock");
  Advance(1.5);
  EXPECT_EQ(CardState(Dump(), 2), "Current");
  EXPECT_EQ(CardState(Dump(), 3), "Lock");
  EXPECT_EQ(RunScript("tapnode 2\n"), "");
  Advance(1.5);
  // World 2's pictures are not in the package: its download is offered.
  EXPECT_TRUE(Dump()["dialog"].is_object()) << Dump().dump(2);
}

TEST_F(WholeGameMenusTest, APlayerAtZeroVitalityWhoWaitsOnHomeCanStart) {
  WinThenGoHome(1);
  GameData::Instance().SetVit(0);
  GameData::Instance().ResetVitTime();
  EXPECT_EQ(RunScript("tapnode BtnStart\nframes 2\n"), "");
  EXPECT_EQ(Dump()["tip"], GameData::VIT_SHORT_TIP);
  ASSERT_TRUE(OnHome(Dump()));
  EXPECT_EQ(RunScript("clock +61\nwait 1\ntapnode BtnStart\n"), "");
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return IsPlaying(s); }, 20)) << Dump().dump(2);
  EXPECT_EQ(Dump()["player"]["vitality"], 0);
}

}  // namespace
}  // namespace wholegame
