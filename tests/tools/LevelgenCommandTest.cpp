/*
 * Runs the level generator's command in-process, with string streams in place of the console, and
 * checks the exit status, the error text and what is left on disk. Refused input must end with
 * status 2, and where a test names an output folder, that folder must not exist afterwards. The
 * rule for the number of threads is tested directly through DrawingThreads, with a callback that
 * collects its warnings.
 */
#include "levelgen/Command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "TestHost.h"
#include "levelgen/SetParts.h"
#include "platform/io/Files.h"

namespace {

TEST(LevelgenCommandTest, ADeeplyNestedDescriptionIsRefusedWithStatus2) {
  testsupport::TempDir dir;
  // The brackets balance, so the text is well-formed JSON and depth is what has to stop it. A
  // parser that recursed once per level could run out of stack here.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');  // 400 KB
  ASSERT_TRUE(engine::WriteFileAtomically(dir.path() / "deep.json", deep));
  for (const char* option : {"--content", "--lang"}) {
    std::ostringstream out, err;
    EXPECT_EQ(levelgen::RunCommand({option, (dir.path() / "deep.json").string(), "--out", (dir.path() / "o").string()},
                                   out, err),
              2)
        << option;
    EXPECT_NE(err.str().find("nested too deep"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("deep.json"), std::string::npos) << err.str();
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "o"));
}

TEST(LevelgenCommandTest, ATextKeyThatTwoTextFilesGiveIsRefused) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() / "lang");
  ASSERT_TRUE(engine::WriteFileAtomically(dir.path() / "lang.json", R"({"ENGLISH": {"OK": "OK"}})"));
  ASSERT_TRUE(engine::WriteFileAtomically(dir.path() / "lang" / "a.json", R"({"ENGLISH": {"BACK": "Back"}})"));
  // b.json gives OK a second time with another text, while a.json only adds a new key, so the
  // error has to name b.json. Only lang.json is on the command line: the files in the lang folder
  // beside it are read along with it.
  ASSERT_TRUE(engine::WriteFileAtomically(dir.path() / "lang" / "b.json", R"({"ENGLISH": {"OK": "Fine"}})"));
  std::ostringstream out, err;
  EXPECT_EQ(levelgen::RunCommand({"--lang", (dir.path() / "lang.json").string(), "--out", (dir.path() / "o").string()},
                                 out, err),
            2);
  EXPECT_NE(err.str().find("b.json: ENGLISH \"OK\" is given twice"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "o"));
}

TEST(LevelgenCommandTest, BadOptionsEndWithStatus2) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--jobs", "0"}, {"--jobs", "x"}, {"--bogus"}, {"--change-bundle", "g1"}, {"--add-world", "sea"},
           {"--server-update", "x", "--change-bundle", "g1", "--seed", "3"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(levelgen::RunCommand(args, out, err), 2) << args.front();
  }
  std::ostringstream out, err;
  EXPECT_EQ(levelgen::RunCommand({"--help"}, out, err), 0);
  EXPECT_NE(out.str().find("--server-update DIR"), std::string::npos);
}

TEST(LevelgenCommandTest, DrawingThreadsAreCappedAtTheCores) {
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::string> warnings;
  auto warn = [&](const std::string& line) { warnings.push_back(line); };
  EXPECT_EQ(levelgen::DrawingThreads(100000, warn), cores);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("--jobs 100000"), std::string::npos) << warnings[0];
  // 0 asks for as many threads as there are cores and, like 1, adds no warning, so the count stays
  // at the one from the first call.
  EXPECT_EQ(levelgen::DrawingThreads(0, warn), cores);
  EXPECT_EQ(levelgen::DrawingThreads(1, warn), 1);
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
