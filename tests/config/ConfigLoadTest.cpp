// Loading the configuration table and the rectangle files through the resource facade, from
// a bundle set written by the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigFixtures.h"
#include "ContentFixture.h"
#include "config/ConfigRectFile.h"
#include "config/GameConfigTable.h"
#include "config/PeskelConfig.h"
#include "util/ZlibHelper.h"
#include "platform/core/Log.h"

namespace configtest {
namespace {

using peskel::ConfigRect;

const char* const kTablePath = "Assets/Resource/Data/GameConfig.bytes";

std::string Bytes(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// AddLevel returns a reference into the level vector, so the group index is set in the same
// statement; the next AddLevel may move the elements and leave an older reference dangling.
// LevelSpec has no index field, which is why it is set separately.
peskel::GameConfigAll SmallTable() {
  peskel::GameConfigAll all;
  AddWorld(all, 1, "WORLD_GARDEN");
  AddLevel(all, {1, 1, 1, "garden"}).SetGroupIndex(1);
  AddLevel(all, {2, 1, 1, "garden"}).SetGroupIndex(2);
  return all;
}

class ConfigLoadTest : public testsupport::ContentTest {
protected:
  // Runs PeskelConfig::Init; true when `complete` was called.
  bool InitConfig() {
    bool completed = false;
    // The callback writes to a local of this call, so frames are stepped here until the
    // configuration reports itself loaded, for at most RunUntil's 600 frames. The returned flag
    // then tells whether the callback came, which isLoaded alone would not show.
    PeskelConfig::GetSingleton().Init([&] { completed = true; });
    RunUntil([&] { return PeskelConfig::GetSingleton().isLoaded(); });
    return completed;
  }
};

TEST_F(ConfigLoadTest, TheTableIsReadFromTheDataGroup) {
  // Assets have to be added before Start, because Start writes the bundle set to disk once and the
  // manager reads from there.
  Add("data", kTablePath, Bytes(peskel::WriteGameConfigTable(SmallTable())));
  Start();
  ASSERT_TRUE(InitConfig());
  peskel::GameConfigAll* table = PeskelConfig::getConfig();
  ASSERT_TRUE(table);
  ASSERT_EQ(table->levels().size(), 2u);
  EXPECT_EQ(table->levels()[1].groupName(), "garden");
  EXPECT_EQ(table->worlds()[0].worldName(), "WORLD_GARDEN");
}

TEST_F(ConfigLoadTest, ATableThatIsNotReadLeavesNoTableButTheLoadCompletes) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* logged;
  };
  // In the first case the bytes inflate well, but 0x22 opens field 4 as length-delimited and 0x40
  // promises 64 bytes where only two follow, so the message decoder fails. The second case stops
  // one stage earlier.
  const Case cases[] = {
      {"inflates but does not decode", Bytes(ZlibHelper::Deflate(std::string("\x22\x40\x08\x01", 4))),
       "does not decode"},
      {"does not inflate", "plain bytes, no zlib stream", "does not inflate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already run SetUp once and will run TearDown after the body, so tearing
    // down first and setting up again keeps the pairs balanced for each case.
    TearDown();
    SetUp();
    Add("data", kTablePath, c.bytes);
    Start();
    // The capture has to exist before Init runs, or the reason logged while loading would be
    // missed.
    engine::LogCapture log;
    EXPECT_TRUE(InitConfig());
    EXPECT_EQ(PeskelConfig::getConfig(), nullptr);
    EXPECT_TRUE(log.Contains(c.logged));
  }
}

TEST_F(ConfigLoadTest, AMissingTableStillCompletes) {
  // An unrelated asset gives the manager a set to start on while the table's own path is in no
  // bundle.
  Add("other", "Assets/Resource/Data/Other.bytes", "x");
  Start();
  EXPECT_TRUE(InitConfig());
  EXPECT_EQ(PeskelConfig::getConfig(), nullptr);
}

// The config member is built from the lists in all, and Register hands out a source that refers to
// that config object. Declaring all first means config is destroyed before the records it was
// built from.
class LoadRectsTest : public testsupport::ContentTest {
protected:
  void SetUp() override {
    ContentTest::SetUp();
    // The table is filled before TableConfig is built, because its constructor takes the world and
    // level lists then; a level added to the table afterwards would not show up in them.
    all = SmallTable();
    config = std::make_unique<TableConfig>(all);
    config->Register();
  }
  // The level's path has no extension. The second level, group garden with index 2, gives
  // "Assets/Editor Default Resources/Lumora/garden/garden-2.txt".
  std::string RectPath(const peskel::GameConfigLevel& level) { return level.GetConfigPath() + ".txt"; }

  peskel::GameConfigAll all;
  std::unique_ptr<TableConfig> config;
};

TEST_F(LoadRectsTest, TheRectangleFileIsReadOnceAndThenAnsweredFromTheLevel) {
  peskel::GameConfigLevel& level = all.levels()[1];
  std::vector<ConfigRect> rects = {{100, 200, 40, 60, 15}, {700, 500, 80, 80, 0}};
  Add("garden", RectPath(level), peskel::WriteConfigRects(rects));
  Start();

  // Each callback adds one entry, so the size shows how many deliveries were made: one after the
  // first load, two after the second.
  std::vector<std::vector<ConfigRect>> delivered;
  level.LoadRects(nullptr, [&](const std::vector<ConfigRect>& r) { delivered.push_back(r); });
  ASSERT_TRUE(RunUntil([&] { return !delivered.empty(); }));
  EXPECT_EQ(delivered[0], rects);
  EXPECT_EQ(level.GetRects(), rects);

  RemoveBundles();  // a second read would find nothing now
  level.LoadRects(nullptr, [&](const std::vector<ConfigRect>& r) { delivered.push_back(r); });
  ASSERT_EQ(delivered.size(), 2u);  // at once, without a frame
  EXPECT_EQ(delivered[1], rects);
}

TEST_F(LoadRectsTest, ACopiedLevelReadsTheModelsFile) {
  peskel::GameConfigLevel& model = all.levels()[0];
  std::vector<ConfigRect> rects = {{1, 2, 40, 40, 0}};
  Add("garden", RectPath(model), peskel::WriteConfigRects(rects));
  Start();
  peskel::GameConfigLevel copy;
  // The copy gets id 3 but keeps the model's group name and index, so its path is still that of
  // garden-1. The rectangles read are stored on the copy alone, and the model's list stays empty.
  copy.Fill(3, model, true);
  std::vector<ConfigRect> delivered;
  copy.LoadRects(nullptr, [&](const std::vector<ConfigRect>& r) { delivered = r; });
  ASSERT_TRUE(RunUntil([&] { return !delivered.empty(); }));
  EXPECT_EQ(delivered, rects);
  EXPECT_TRUE(model.GetRects().empty());
}

TEST_F(LoadRectsTest, AFileThatIsNotARectangleFileIsLoggedWithItsPathAndGivesNothing) {
  peskel::GameConfigLevel& level = all.levels()[0];
  Add("garden", RectPath(level), R"([{"x": 1, "y": 2, "w": 3}])");
  Start();
  engine::LogCapture log;
  bool called = false;
  level.LoadRects(nullptr, [&](const std::vector<ConfigRect>&) { called = true; });
  ASSERT_TRUE(RunUntil([&] { return log.Contains(RectPath(level)); }));
  // The logged path shows that the read has ended; a few more frames give a wrongly made callback
  // time to appear before its absence is checked.
  Frames(5);
  EXPECT_FALSE(called);
  EXPECT_TRUE(level.GetRects().empty());
  EXPECT_TRUE(log.Contains("missing key \"h\""));
}

TEST_F(LoadRectsTest, AMissingFileGivesNothing) {
  Add("garden", "Assets/Editor Default Resources/Lumora/garden/other.txt", "[]");
  Start();
  bool called = false;
  all.levels()[0].LoadRects(nullptr, [&](const std::vector<ConfigRect>&) { called = true; });
  // This test has no event to wait for, so it steps a fixed number of frames before checking that
  // nothing was delivered.
  Frames(30);
  EXPECT_FALSE(called);
  EXPECT_TRUE(all.levels()[0].GetRects().empty());
}

}  // namespace
}  // namespace configtest
