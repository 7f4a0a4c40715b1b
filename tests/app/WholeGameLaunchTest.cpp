// A fresh install from the first frame: the launch runs its bar up to 100 without going
// back and goes straight into the tutorial level, never through the home screen, spending
// one vitality on the start.

#include "fixtures/WholeGame.h"
#include "progress/GameData.h"

namespace wholegame {
namespace {

class WholeGameLaunchTest : public WholeGameTest {};

TEST_F(WholeGameLaunchTest, LaunchFillsTheBarToAHundredAndEntersTheTutorialLevelWithoutHome) {
  std::vector<std::string> scenes;
  std::vector<double> bars;
  auto watch = [&](const nlohmann::json& s) {
    const std::string scene = s["scene"];
    if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
    if (s["launch"].is_object()) bars.push_back(s["launch"]["bar"].get<double>());
    EXPECT_FALSE(HasContext(s, "HomeContext")) << s.dump();
  };
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return IsPlaying(s); }, 60, kFrame, watch))
      << Dump().dump(2);

  EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "Home"), 0) << "scenes: " << nlohmann::json(scenes).dump();
  EXPECT_EQ(scenes.back(), "GameLUMORA");
  ASSERT_FALSE(bars.empty());
  EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end())) << "the bar went back: " << nlohmann::json(bars).dump();
  EXPECT_EQ(bars.back(), 100.0);

  const nlohmann::json s = Dump();
  EXPECT_TRUE(s["launch"]["isInit"].get<bool>());
  EXPECT_EQ(s["play"]["uId"], 1);
  EXPECT_EQ(s["play"]["levelIndex"], 0);
  EXPECT_EQ(s["play"]["statuses"].size(), 3u);
  EXPECT_EQ(s["player"]["vitality"], GameData::START_VIT - 1) << "one vitality spent on the start";
  EXPECT_EQ(s["player"]["coins"], GameData::START_COIN);
}

}  // namespace
}  // namespace wholegame
