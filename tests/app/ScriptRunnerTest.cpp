// The script runner: steps become touches a frame at a time, in design space scaled to the
// screen; probes answer the game's questions; a step that cannot be done names its line.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestHost.h"
#include "app/ScriptRunner.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/widgets/input/Input.h"
#include "util/Automation.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

// Answers the runner's questions from canned values, so each test decides what a step finds
// without a game running. Points are in design space, 1080 by 1920; the runner scales them to the
// screen. A nullopt answer makes the step that asked fail.
class FakeProbe : public app::GameProbe {
public:
  // Empty unless a test sets it, which is how `finddiff` is made to fail.
  std::optional<Vector2> diff;
  std::vector<std::string> shots;
  std::optional<Vector2> NextOpenDifference() override { return diff; }
  std::optional<Vector2> MissPoint() override { return Vector2{100, 1500}; }
  std::optional<Vector2> NodeCentre(const std::string& name) override {
    if (name == "BtnNext") return Vector2{540, 400};
    return std::nullopt;
  }
  // A braced list of string-and-value pairs becomes a JSON object here, not an array.
  nlohmann::json Dump() override { return {{"scene", "GameLUMORA"}}; }
  bool Screenshot(const std::filesystem::path& file, std::string&) override {
    // Keeps the file name only, so the expectation does not depend on the temporary folder in
    // front of it.
    shots.push_back(file.filename().string());
    return true;
  }
};

class ScriptRunnerTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    // Every expected position is therefore half its script value: 540 960 in a script lands at
    // 270, 480.
    engine::Device::SetScreenSize(540, 960);  // half the design size
  }
  void TearDown() override {
    engine::Device::Reset();
    HostTest::TearDown();
  }
  // Ticks and steps one frame; the touches of that frame.
  std::vector<engine::Touch> Step(app::ScriptRunner& runner) {
    // The tick comes before the frame: it issues the touches that the frame then makes visible
    // through Input::touches().
    runner.Tick();
    engine::FrameLoop::StepFrame(1.0 / 30);
    return Input::touches();
  }
  FakeProbe probe;
};

TEST_F(ScriptRunnerTest, TapsAFrameApartAtScaledPointsAndAnswersFromTheProbe) {
  probe.diff = Vector2{200, 1200};
  app::ScriptRunner runner(app::ParseScript("tap 540 960\nfinddiff\ntapnode BtnNext\nmissdiff\n"), probe, 1.0 / 30);
  struct Expect {
    TouchPhase phase;
    Vector2 at;
  };
  // Each of the four steps takes two frames, Began then Ended at the same point. The miss point
  // 100, 1500 from the probe arrives as 50, 750.
  const Expect expected[] = {{TouchPhase::Began, {270, 480}}, {TouchPhase::Ended, {270, 480}},
                             {TouchPhase::Began, {100, 600}}, {TouchPhase::Ended, {100, 600}},
                             {TouchPhase::Began, {270, 200}}, {TouchPhase::Ended, {270, 200}},
                             {TouchPhase::Began, {50, 750}},  {TouchPhase::Ended, {50, 750}}};
  for (const Expect& e : expected) {
    const auto touches = Step(runner);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, e.phase);
    EXPECT_EQ(touches[0].position, e.at);
  }
  EXPECT_FALSE(runner.Tick());
  EXPECT_TRUE(runner.Finished());
  EXPECT_EQ(runner.error(), "");
}

TEST_F(ScriptRunnerTest, PinchesWithTwoFingersAboutTheCentreAndDragsInAStraightLine) {
  // At 0.05 s a frame, 0.1 s gives two moves, so each gesture takes four frames: down, two moves,
  // up. The finger distance goes from 100 to 300 in design units, 50 to 150 on screen, split
  // evenly about x = 270: 245 and 295 at first, 195 and 345 at the end.
  app::ScriptRunner runner(app::ParseScript("pinch 540 960 100 300 0.1\ndrag 0 0 540 0 0.1\n"), probe, 0.05);
  auto touches = Step(runner);  // down
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].position, (Vector2{245, 480}));
  EXPECT_EQ(touches[1].position, (Vector2{295, 480}));
  Step(runner);
  touches = Step(runner);  // the second of two moves: the full distance
  EXPECT_EQ(touches[0].position, (Vector2{195, 480}));
  EXPECT_EQ(touches[1].position, (Vector2{345, 480}));
  Step(runner);  // up
  // The drag's own first frame, since the pinch used up its four.
  touches = Step(runner);
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].position, (Vector2{0, 0}));
  Step(runner);
  touches = Step(runner);
  EXPECT_EQ(touches[0].position, (Vector2{270, 0}));
}

TEST_F(ScriptRunnerTest, ActsAtOnceForClockDumpAndScreenshotAndStopsAtQuit) {
  testsupport::TempDir out;
  const std::int64_t before = engine::Clock::UtcNowMilliseconds();
  // The relative dump name is resolved against the folder passed last. `frames 5` stands after
  // `quit` to show that nothing beyond it runs.
  app::ScriptRunner runner(app::ParseScript("clock +3600\ndump state.json\nscreenshot a.png\nquit\nframes 5\n"), probe,
                           1.0 / 30, out.path());
  // One tick carries out all the steps up to `quit`, as none of them needs a frame.
  EXPECT_FALSE(runner.Tick());
  EXPECT_EQ(engine::Clock::UtcNowMilliseconds() - before, 3600 * 1000);
  std::ifstream in(out / "state.json");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(nlohmann::json::parse(text.str()), (nlohmann::json{{"scene", "GameLUMORA"}}));
  EXPECT_EQ(probe.shots, (std::vector<std::string>{"a.png"}));
  EXPECT_TRUE(runner.Finished());
}

TEST_F(ScriptRunnerTest, AStepThatCannotBeDoneNamesItsLineAndTheRestStillRuns) {
  // With `diff` empty and no node called Nowhere, the first two steps fail without using a frame,
  // so only `frames 2` is counted.
  app::ScriptRunner runner(app::ParseScript("finddiff\ntapnode Nowhere\nframes 2\n"), probe, 1.0 / 30);
  int frames = 0;
  while (runner.Tick()) {
    engine::FrameLoop::StepFrame(1.0 / 30);
    ++frames;
  }
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(runner.error(), "line 1: no open difference to find");
}

TEST_F(ScriptRunnerTest, EveryStepThatCannotBeDoneIsLoggedWithItsOwnLine) {
  engine::LogCapture log;
  app::ScriptRunner runner(app::ParseScript("frames 1\n\n# three in a row\nfinddiff\ntapnode Nowhere\nfinddiff\n"),
                           probe, 1.0 / 30);
  while (runner.Tick()) engine::FrameLoop::StepFrame(1.0 / 30);
  std::vector<std::string> errors;
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  EXPECT_EQ(errors, (std::vector<std::string>{"script line 4: no open difference to find",
                                              "script line 5: no active node named \"Nowhere\"",
                                              "script line 6: no open difference to find"}));
  EXPECT_EQ(runner.error(), "line 4: no open difference to find");
}

TEST_F(ScriptRunnerTest, CallRunsTheRegisteredCommandWithItsWordsAndFailsOnItsError) {
  std::vector<std::vector<std::string>> calls;
  // The handler receives the words after the command's name. An empty return means success, other
  // text is the error.
  automation::AddCommand("ads", [&](const std::vector<std::string>& words) {
    calls.push_back(words);
    return words.empty() ? std::string("say what") : std::string();
  });
  app::ScriptRunner runner(app::ParseScript("call ads fill 0.5\ncall ads\ncall nobody x\n"), probe, 1.0 / 30);
  engine::LogCapture log;
  while (runner.Tick()) engine::FrameLoop::StepFrame(1.0 / 30);
  // The handler refers to the local `calls`, so it must be unregistered before the test returns.
  automation::Clear();
  EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{"fill", "0.5"}, {}}));
  EXPECT_EQ(runner.error(), "line 2: call ads: say what");
  std::vector<std::string> errors;
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  EXPECT_EQ(errors, (std::vector<std::string>{"script line 2: call ads: say what",
                                              "script line 3: call nobody: no command named \"nobody\""}));
  // A missing command name is rejected while parsing, whereas an unknown one fails only when its
  // step runs.
  EXPECT_THROW(app::ParseScript("call\n"), app::ScriptError);
}

TEST_F(ScriptRunnerTest, WaitStepsFramesOfTheFixedTime) {
  app::ScriptRunner runner(app::ParseScript("wait 0.5\n"), probe, 0.1);
  int frames = 0;
  while (runner.Tick()) {
    engine::FrameLoop::StepFrame(0.1);
    ++frames;
  }
  // 0.5 s at 0.1 s a frame.
  EXPECT_EQ(frames, 5);
}

}  // namespace
