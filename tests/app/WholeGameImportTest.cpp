// A level imported from a photo pair (real photographs from a Debian package, differences
// painted in by the test) plays in the game: the content set the importer writes is a
// package folder the program starts from, and every found difference is found in play.

#include <nlohmann/json.hpp>

#include "fixtures/ChildProcess.h"
#include "levelgen/Import.h"
#include "platform/io/Files.h"

namespace programtest {
namespace {

using namespace levelgen;

class WholeGameImportTest : public ProgramTest {};

TEST_F(WholeGameImportTest, TheImportedPairPlaysAndEveryDifferenceIsFound) {
  const std::filesystem::path photo = "/usr/share/backgrounds/Dragonfly_by_Bolly.jpg";
  ASSERT_TRUE(std::filesystem::exists(photo)) << "install lomiri-wallpapers-16.04 (scripts/deps.sh does)";
  Picture a = ToLevelSize(LoadPhoto(photo)), b = a;
  for (const PixelBox box : {PixelBox{100, 100, 170, 170}, PixelBox{520, 300, 600, 360}, PixelBox{850, 600, 930, 690},
                             PixelBox{200, 560, 260, 640}}) {
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) b.Data()[std::size_t(y) * b.Width() + x] = (x / 8 + y / 8) % 2 ? 0xFFE000u : 0x2000A0u;
  }
  ASSERT_TRUE(engine::WriteFileAtomically(dir.path() / "a.png", EncodePng(a)));
  ASSERT_TRUE(engine::WriteFileAtomically(dir.path() / "b.png", EncodePng(b)));
  ImportOptions options;
  options.first = dir.path() / "a.png";
  options.second = dir.path() / "b.png";
  options.out = dir.path() / "set";
  options.preview = dir.path() / "preview.png";
  options.assets = std::filesystem::path(LUMORA_SOURCE_ASSETS);
  options.lang = nlohmann::ordered_json::parse(R"({"CHINESESIMPLIFIED": {"WORLD_GARDEN": "花园"}, "ENGLISH": {"WORLD_GARDEN": "Garden"}})");
  const std::vector<FoundDifference> found = ImportPair(options);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_TRUE(std::filesystem::exists(options.preview));

  // The imported level is the set's first (the one a new player starts in): find every
  // difference, then look at the state.
  std::ofstream script(dir.path() / "play.txt");
  script << "wait 40\n";
  for (std::size_t i = 0; i < found.size(); ++i) script << "finddiff\nwait 1\n";
  script << "dump " << (dir.path() / "found.json").string() << "\nwait 8\n";
  script << "dump " << (dir.path() / "state.json").string() << "\nquit\n";
  script.close();
  const Outcome o = Run({"--headless", "--package-dir", (options.out / "package").string(), "--data-dir",
                         (dir.path() / "data").string(), "--script", (dir.path() / "play.txt").string()});
  ASSERT_EQ(o.status, 0) << o.err.substr(o.err.size() > 3000 ? o.err.size() - 3000 : 0);
  const nlohmann::json play = nlohmann::json::parse(ReadAll(dir.path() / "found.json"))["play"];
  EXPECT_EQ(play["uId"], 1);
  EXPECT_EQ(play["statuses"], nlohmann::json({"Click", "Click", "Click", "Click"})) << play.dump(1);
  EXPECT_TRUE(play["isOver"].get<bool>());
  const nlohmann::json state = nlohmann::json::parse(ReadAll(dir.path() / "state.json"));
  EXPECT_EQ(state["player"]["completed"]["1"], 1) << state.dump(1);
}

}  // namespace
}  // namespace programtest
