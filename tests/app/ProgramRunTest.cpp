// The built `lumora` program run as a child process, as a user or a script runs it: its
// help, its answer to a bad command line, a headless script that leaves a screenshot and a
// dump behind, and the level shortcut with files named relative to the starting folder.
// Every run gets its own data folder.

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "fixtures/ChildProcess.h"

namespace programtest {
namespace {

class ProgramRunTest : public ProgramTest {};

TEST_F(ProgramRunTest, HelpPrintsTheUsageAndExitsWell) {
  const Outcome o = Run({"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, app::Usage());
  EXPECT_NE(o.out.find("--autoplay"), std::string::npos);
  EXPECT_EQ(o.err, "");
}

TEST_F(ProgramRunTest, ABadCommandLineExitsWithStatusTwoAndSaysWhy) {
  std::ofstream(dir / "bad.txt") << "tap 1\n";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--fly"}, "lumora: unknown option \"--fly\" (see --help)\n"},
      {{"--headless", "--level", "3"}, "lumora: --level: expected WORLD:INDEX (numbers >= 0), got \"3\"\n"},
      {{"--headless", "--script", (dir / "bad.txt").string()},
       "lumora: " + (dir / "bad.txt").string() + ": line 1: \"tap\" takes 2 arguments\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, c.message);
  }
}

TEST_F(ProgramRunTest, ALevelThatTheConfigurationDoesNotHaveExitsWithStatusTwoAndSaysWhy) {
  std::ofstream(dir / "wait.txt") << "wait 30\nquit\n";
  struct Case {
    const char* level;
    const char* message;
  };
  const Case cases[] = {
      {"9:0", "lumora: --level 9:0: no world 9 in the configuration (worlds: "},
      {"1:500", "lumora: --level 1:500: world 1 has levels 0 to "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const Outcome o = Run({"--headless", "--data-dir", (dir / "data").string(), "--level", c.level, "--script",
                           (dir / "wait.txt").string()});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err.substr(o.err.size() > 3000 ? o.err.size() - 3000 : 0);
  }
}

TEST_F(ProgramRunTest, AHeadlessScriptWritesAScreenshotAndADumpOfTheLevelInPlay) {
  const std::filesystem::path shot = dir / "shots" / "level.png", dump = dir / "state.json";
  std::ofstream(dir / "look.txt") << "# through the launch into the tutorial level\n"
                                  << "wait 40\n"
                                  << "screenshot " << shot.string() << "\n"
                                  << "dump " << dump.string() << "\n"
                                  << "quit\n";
  const Outcome o = Run({"--headless", "--data-dir", (dir / "data").string(), "--script", (dir / "look.txt").string()});
  EXPECT_EQ(o.status, 0) << o.err;

  // A PNG of the design size: the signature, then the IHDR width and height.
  const std::string png = ReadAll(shot);
  ASSERT_GT(png.size(), 24u) << "no screenshot";
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t(std::uint8_t(png[at])) << 24) | (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(png[at + 2])) << 8) | std::uint32_t(std::uint8_t(png[at + 3]));
  };
  EXPECT_EQ(be32(16), 1080u);
  EXPECT_EQ(be32(20), 1920u);

  const nlohmann::json state = nlohmann::json::parse(ReadAll(dump));
  EXPECT_EQ(state["scene"], "GameLUMORA");
  ASSERT_TRUE(state["play"].is_object()) << state.dump(2);
  EXPECT_EQ(state["play"]["uId"], 1);
  EXPECT_EQ(state["launch"]["bar"], 100.0);
  // The game kept its save file in the data folder it was given.
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefsData.txt"));
}

TEST_F(ProgramRunTest, TheLevelShortcutPlaysThatLevelAndRelativeFilesAreTakenFromTheStartingFolder) {
  const std::filesystem::path work = dir / "work";
  std::filesystem::create_directories(work);
  std::ofstream(work / "level.txt") << "wait 40\ndump out/state.json\nscreenshot out/level.png\nquit\n";
  const Outcome o = Run({"--headless", "--data-dir", "data", "--level", "1:2", "--script", "level.txt"}, work);
  EXPECT_EQ(o.status, 0) << o.err.substr(o.err.size() > 3000 ? o.err.size() - 3000 : 0);

  const std::string dumped = ReadAll(work / "out" / "state.json");
  ASSERT_FALSE(dumped.empty()) << "no dump in the starting folder";
  const nlohmann::json state = nlohmann::json::parse(dumped);
  ASSERT_TRUE(state["play"].is_object()) << state.dump(2);
  EXPECT_EQ(state["play"]["world"], 1);
  EXPECT_EQ(state["play"]["levelIndex"], 2);
  EXPECT_TRUE(std::filesystem::exists(work / "out" / "level.png"));
  EXPECT_TRUE(std::filesystem::exists(work / "data" / "prefsData.txt"));
}

}  // namespace
}  // namespace programtest
