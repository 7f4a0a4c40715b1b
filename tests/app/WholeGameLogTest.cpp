// The log of a normal run, from a fresh install: the launch, the first level won by the bot,
// the way back home. Nothing in it is a fault, and the warnings are only what an operator of
// this build should know (the services it is built without), never a trace of the flow.

#include <string>
#include <string_view>
#include <vector>

#include "app/AutoPlay.h"
#include "fixtures/WholeGame.h"
#include "platform/core/Log.h"

namespace wholegame {
namespace {

// What a normal run of this build warns of: no remote settings server, no content server, no
// daily challenge. (The ads run on the simulated plugin and warn of nothing.)
constexpr std::string_view kOperatorWarnings[] = {
    "RemoteHelper: no remote settings server",
    "UpdateControl: version check: hot update unavailable: no content server",
    
};

class WholeGameLogTest : public WholeGameTest {
protected:
  engine::LogCapture log;  // made before SetUp starts the game: the whole launch is in it
};

TEST_F(WholeGameLogTest, ALevelWonAndTheWayHomeLogNoFaultAndNoTraceAsAWarning) {
  app::AutoPlay bot(1, *state, kFrame);
  for (int frame = 0; frame < 30 * 180 && bot.Tick(); ++frame) app::StepHeadlessFrame(kFrame);
  ASSERT_EQ(bot.exitCode(), 0) << Dump().dump(2);
  ASSERT_TRUE(OnResult(Dump())) << Dump().dump(2);
  EXPECT_TRUE(log.Contains("autoplay: level 1 of 1 won"));

  EXPECT_EQ(RunScript("tapnode BtnClose\n"), "");
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return s["scene"] == "Home"; }, 30)) << Dump().dump(2);
  Advance(3);
  EXPECT_TRUE(log.Contains("OnLeaveGameScene:GameLUMORA  LUMORA"));

  std::vector<std::string> faults, traces;
  for (const engine::LogCapture::Line& line : log.Lines()) {
    const auto in = [&line](const auto& list) {
      for (std::string_view p : list)
        if (std::string_view(line.text).substr(0, p.size()) == p) return true;
      return false;
    };
    if (line.level == engine::LogLevel::Error || line.level == engine::LogLevel::Exception)
      faults.push_back(line.text);
    else if (line.level == engine::LogLevel::Warning && !in(kOperatorWarnings))
      traces.push_back(line.text);
  }
  EXPECT_EQ(faults, std::vector<std::string>{}) << "logged as faults";
  EXPECT_EQ(traces, std::vector<std::string>{}) << "logged as warnings, not on the list of what an operator should see";
  // Each warning of this build is logged, once: the list holds no line that never comes.
  for (std::string_view warning : kOperatorWarnings) EXPECT_EQ(log.Count(warning), 1u) << warning;
}

}  // namespace
}  // namespace wholegame
