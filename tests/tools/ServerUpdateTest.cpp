/*
 * Builds a small content set, publishes updates to its server folder, and checks which bundles get
 * a new version, which bytes stay the same and what the tables and the manifest say afterwards.
 * SetUp builds the set anew for each test. Bytes takes a snapshot of a folder for comparing before
 * and after, and Asset reads one entry out of a bundle. An update starts from what the build or
 * the update before it left in the output folder, so the order of updates within a test decides
 * the expected version numbers.
 */
#include "levelgen/ServerUpdate.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>

#include "TestHost.h"
#include "config/GameConfigTable.h"
#include "levelgen/Pipeline.h"
#include "levelgen/ServerSource.h"
#include "platform/io/Files.h"
#include "resources/BundleArchive.h"
#include "resources/BundleGroup.h"
#include "resources/ContentHash.h"
#include "resources/DependencyManifest.h"

namespace {

namespace fs = std::filesystem;
using namespace levelgen;

// Two worlds of two levels each, at a groupSize of 2, make the groups g1 and g2. The dataVersion
// of 2 is what the first update raises to 3.
BuildOptions SmallSet(const fs::path& out) {
  BuildOptions o;
  o.out = out;
  o.content = nlohmann::json::parse(R"({
    "seed": 11, "groupSize": 2,
    "worlds": [{"theme": "garden", "levels": 2, "nameKey": "WORLD_GARDEN"},
               {"theme": "city", "levels": 2, "nameKey": "WORLD_CITY", "unlockStar": 10}],
    "curve": [{"level": 1, "differences": 3, "gameTime": 100, "errRmTime": 4}],
    "server": {"dataVersion": 2}
  })");
  // WORLD_SEA has a text although no world uses it yet, because the update that adds sea needs
  // one. There is none for WORLD_KITCHEN, which one of the refused cases relies on.
  o.lang = nlohmann::ordered_json::parse(
      R"({"ENGLISH": {"WORLD_GARDEN": "Garden", "WORLD_CITY": "City", "WORLD_SEA": "Sea"}})");
  o.jobs = 4;
  o.platform = "Linux";
  o.appId = "com.example.test";
  o.appVersion = "1.0";
  return o;
}

// Maps file names to contents without going into subfolders. Two such maps are equal only when the
// same names hold the same bytes, so an added or removed file shows up as well.
std::map<std::string, std::string> Bytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = *engine::ReadFile(e.path());
  return files;
}

// A bundle that does not open and an entry that is not there both give an empty string, so the
// failure shows in the caller's check of the parsed result.
std::string Asset(const fs::path& bundle, const std::string& path) {
  auto archive = BundleArchive::OpenFile(bundle.string());
  return archive ? archive->Read(path).value_or("") : "";
}

class ServerUpdateTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    out_ = DataDir() / "content";
    built_ = BuildContent(SmallSet(out_));
    server_ = built_.serverFolder;
  }
  // Names only the folder and the thread count. Left like this it asks for no change and is
  // refused, so a test has to add bundles or worlds.
  ServerUpdateOptions Update() const {
    ServerUpdateOptions u;
    u.out = out_;
    u.jobs = 4;
    return u;
  }
  fs::path out_, server_;
  BuildReport built_;
};

TEST_F(ServerUpdateTest, AChangedGroupAndAnAddedWorldGetNewVersionsAndTheRestStays) {
  const auto packageBefore = Bytes(built_.packageFolder);
  const auto serverBefore = Bytes(server_);
  ServerUpdateOptions u = Update();
  u.changeBundles = {"g2"};
  u.addWorlds = {"sea"};
  // One level for the new world, which makes 4 + 1 = 5 in the table checked below.
  u.levels = 1;
  const ServerUpdateReport report = UpdateServerSet(u);

  // Versions go up by one: g2 from 1 to 2, and Linux, data and manifest from 2 to 3. The new g3
  // starts at 1, and g1 is left out of the report because it did not change.
  EXPECT_EQ(report.changed, (std::map<std::string, int>{{"Linux", 3}, {"data", 3}, {"g2", 2}, {"g3", 1}, {"manifest", 3}}));
  EXPECT_EQ(*engine::ReadFile(server_ / "versions.txt"), "Linux:3\ndata:3\ng1:1\ng2:2\ng3:1\nmanifest:3\n");
  EXPECT_EQ(Bytes(built_.packageFolder), packageBefore);  // the installed game's set is not touched
  const auto after = Bytes(server_);
  // Comparing inside EXPECT_TRUE keeps a failure from printing whole binary bundles.
  EXPECT_TRUE(after.at("g1") == serverBefore.at("g1"));
  EXPECT_FALSE(after.at("g2") == serverBefore.at("g2"));

  // The new world is an on-demand group and the tables list its level.
  const auto groups = nlohmann::json::parse(after.at("group.json")).get<std::vector<BundleGroup>>();
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[3].groupName, "g3");
  EXPECT_EQ(groups[3].groupType, 1);
  EXPECT_EQ(groups[2].versionCode, 2);
  const auto table = peskel::DecodeGameConfigTable(Asset(server_ / "data", kConfigAsset));
  ASSERT_TRUE(table.table) << table.error;
  ASSERT_EQ(table.table->worlds().size(), 3u);
  EXPECT_EQ(table.table->worlds()[2].worldName(), "WORLD_SEA");
  ASSERT_EQ(table.table->levels().size(), 5u);
  EXPECT_EQ(table.table->levels()[4].groupName(), "g3");

  // The dependency manifest the server now offers accepts every file it holds.
  const auto manifest = DependencyManifest::Parse(Asset(server_ / "Linux", DependencyManifest::EntryName));
  ASSERT_TRUE(manifest);
  // Linux is left out because it is the bundle that carries this manifest, and a file cannot hold
  // its own hash. The others are compared with the bytes on disk, so the manifest has to describe
  // them in their final form.
  for (const char* bundle : {"data", "manifest", "g1", "g2", "g3"}) {
    const BundleInfo* info = manifest->Find(bundle);
    ASSERT_NE(info, nullptr) << bundle;
    EXPECT_EQ(info->size, std::int64_t(after.at(bundle).size())) << bundle;
    EXPECT_EQ(info->sha256, Sha256Hex(after.at(bundle))) << bundle;
  }

  // A further update starts from this one.
  ServerUpdateOptions again = Update();
  // Asking for data alone raises data, Linux and manifest from 3 to 4 and leaves the groups out of
  // the report.
  again.changeBundles = {"data"};
  EXPECT_EQ(UpdateServerSet(again).changed, (std::map<std::string, int>{{"Linux", 4}, {"data", 4}, {"manifest", 4}}));
  EXPECT_EQ(Bytes(server_).at("g3"), after.at("g3"));
}

TEST_F(ServerUpdateTest, UpdatesThatCannotBeMadeWriteNothing) {
  // Both the server folder and the kServerSourceFile are captured, so an update that failed after
  // it had begun to write would show up as a difference.
  const auto before = Bytes(server_);
  const std::string source = *engine::ReadFile(out_ / kServerSourceFile);
  struct Case {
    std::vector<std::string> change, add;
  } cases[] = {
      {{}, {}},              // nothing to publish
      {{"g7"}, {}},          // not in the set
      {{"manifest"}, {}},    // written with every update anyway
      {{"Linux"}, {}},
      {{}, {"moon"}},        // no such theme
      {{}, {"kitchen"}},     // no text for WORLD_KITCHEN
  };
  for (const Case& c : cases) {
    ServerUpdateOptions u = Update();
    u.changeBundles = c.change;
    u.addWorlds = c.add;
    EXPECT_ANY_THROW(UpdateServerSet(u));
  }
  EXPECT_EQ(Bytes(server_), before);
  EXPECT_EQ(*engine::ReadFile(out_ / kServerSourceFile), source);

  ServerUpdateOptions elsewhere = Update();
  // A folder without a built set has to give a BuildError, whereas the cases above accept any
  // exception.
  elsewhere.out = DataDir() / "nothing here";
  elsewhere.changeBundles = {"g1"};
  EXPECT_THROW(UpdateServerSet(elsewhere), BuildError);
}

}  // namespace
