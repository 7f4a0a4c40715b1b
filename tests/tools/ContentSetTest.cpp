/*
 * Builds a small content set through the whole pipeline and reads the written files back with the
 * game's own parsers. One set is built for the suite and shared by its tests, which compare the
 * package folder with the server folder: file lists, versions, hashes, tables, texts and pictures.
 * Tests that need other options build a further set in their own data folder, leaving the shared
 * one untouched. Many expected values follow from the description, languages and options set up at
 * the top, so those have to change together with the tests.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>

#include "PairChecks.h"
#include "TestHost.h"
#include "config/ConfigRectFile.h"
#include "config/GameConfigTable.h"
#include "levelgen/Differences.h"
#include "levelgen/Pipeline.h"
#include "levelgen/ServerSource.h"
#include "locale/LangFile.h"
#include "platform/io/Files.h"
#include "resources/AssetsManifest.h"
#include "resources/BundleArchive.h"
#include "resources/BundleGroup.h"
#include "resources/ContentHash.h"
#include "resources/DependencyManifest.h"

namespace {

namespace fs = std::filesystem;
using namespace levelgen;

// Two worlds of two levels with groups of two, so each world is exactly one group: g1 and g2. The
// server part raises the data version and group 1 to version 2, which makes the package and server
// sets differ in a known way.
nlohmann::json SmallDescription() {
  return nlohmann::json::parse(R"({
    "seed": 5,
    "groupSize": 2,
    "worlds": [
      {"theme": "garden", "levels": 2, "nameKey": "WORLD_A"},
      {"theme": "kitchen", "levels": 2, "nameKey": "WORLD_B", "unlockStar": 10}
    ],
    "tutorial": {"differences": 3, "isHand": true, "guideCount": 1},
    "curve": [{"level": 2, "differences": 4, "gameTime": 100, "errRmTime": 4}],
    "daily": [{"mode": 0, "from": 0, "to": 1}],
    "server": {"dataVersion": 2, "groupVersions": {"1": 2}}
  })");
}

// Each world's `nameKey` has a text in both languages; a build with one of them missing is
// refused. The third key is itself Chinese, which also takes non-ASCII keys through the language
// file.
nlohmann::ordered_json SmallLang() {
  return nlohmann::ordered_json::parse(R"({
    "CHINESESIMPLIFIED": {"WORLD_A": "花园", "WORLD_B": "厨房", "网络异常": "网络异常"},
    "ENGLISH": {"WORLD_A": "Garden", "WORLD_B": "Kitchen", "网络异常": "Network error"}
  })");
}

// Platform, application id and version become parts of the output paths, so the folder names
// expected below depend on them. Callers change the returned copy to get a variant.
BuildOptions Options(const fs::path& out) {
  BuildOptions o;
  o.out = out;
  o.content = SmallDescription();
  o.lang = SmallLang();
  o.jobs = 4;
  o.platform = "Linux";
  o.appId = "com.example.test";
  o.appVersion = "2.1";
  o.downloadURL = "http://127.0.0.1:1/content";
  return o;
}

// Names of the direct entries only, folders included, without going into them. A set makes the
// comparison independent of the order in which the file system lists them.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Reads lines of the form name:version, so "g1:2" gives {"g1", "2"}. Versions stay text. A file
// that cannot be read gives an empty map, a line without a colon is skipped, and a repeated name
// keeps its last version.
std::map<std::string, std::string> ReadVersions(const fs::path& file) {
  std::map<std::string, std::string> versions;
  const std::string text = engine::ReadFile(file).value_or("");
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack a newline; it then runs to the end of the text, and `start` passes
    // the size and ends the loop.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) versions[line.substr(0, colon)] = line.substr(colon + 1);
    start = end + 1;
  }
  return versions;
}

// The content of one entry of a bundle. A bundle that cannot be opened, a missing entry and an
// entry of no bytes all give an empty string, so a caller that must tell them apart has to check
// further.
std::string Asset(const fs::path& bundle, const std::string& path) {
  auto archive = BundleArchive::OpenFile(bundle.string());
  if (!archive) return {};
  return archive->Read(path).value_or("");
}

// Holds the set shared by the suite. Drawing it is done once, so tests must treat `dir_` and
// `report_` as read-only: a change made by one would show in those that run after it.
class ContentSetTest : public testsupport::HostTest {
protected:
  static void SetUpTestSuite() {
    // The set needs a folder of its own, because DataDir() belongs to a single test and does not
    // exist yet when the suite is set up.
    dir_ = new testsupport::TempDir();
    report_ = new BuildReport(BuildContent(Options(dir_->path() / "a")));
  }
  static void TearDownTestSuite() {
    delete report_;
    delete dir_;
  }
  static testsupport::TempDir* dir_;
  static BuildReport* report_;
};

testsupport::TempDir* ContentSetTest::dir_ = nullptr;
BuildReport* ContentSetTest::report_ = nullptr;

TEST_F(ContentSetTest, PackageShipsTheFirstWorldAndServerEverything) {
  EXPECT_EQ(report_->packageFolder, dir_->path() / "a" / "package" / "AssetBundles" / "Linux");
  EXPECT_EQ(report_->serverFolder, dir_->path() / "a" / "server" / "Linux" / "com.example.test" / "v2.1");
  EXPECT_EQ(FilesIn(report_->packageFolder),
            (std::set<std::string>{"Linux", "manifest", "data", "g1", "versions.txt", "group.json"}));
  EXPECT_EQ(FilesIn(report_->serverFolder),
            (std::set<std::string>{"Linux", "manifest", "data", "g1", "g2", "versions.txt", "group.json"}));

  // The package lists only the bundles it holds: a version for g2 would read as already
  // downloaded, and the updater would never fetch the second world.
  const auto package = ReadVersions(report_->packageFolder / "versions.txt");
  const auto server = ReadVersions(report_->serverFolder / "versions.txt");
  EXPECT_EQ(package, (std::map<std::string, std::string>{{"Linux", "1"}, {"data", "1"}, {"g1", "1"}, {"manifest", "1"}}));
  // Version 2 comes from `dataVersion` for the tables and from `groupVersions` for g1; g2 is named
  // in neither and stays at 1.
  EXPECT_EQ(server.at("data"), "2");
  EXPECT_EQ(server.at("g1"), "2");
  EXPECT_EQ(server.at("g2"), "1");

  // The groups: the tables and the first world are checked at start-up, the rest on demand.
  for (const fs::path& folder : {report_->packageFolder, report_->serverFolder}) {
    // Both folders must describe all three groups, so the package knows of g2 although it holds no
    // such bundle.
    const auto groups = nlohmann::json::parse(*engine::ReadFile(folder / "group.json")).get<std::vector<BundleGroup>>();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].groupName, "Data");
    EXPECT_EQ(groups[0].bundles, (std::vector<std::string>{"data", "manifest"}));
    EXPECT_EQ(groups[0].groupType, 0);
    EXPECT_EQ(groups[1].groupName, "g1");
    EXPECT_EQ(groups[1].groupType, 0);
    EXPECT_EQ(groups[2].groupName, "g2");
    EXPECT_EQ(groups[2].groupType, 1);
  }
}

TEST_F(ContentSetTest, EachDependencyManifestMatchesTheFilesAPlayerCanHave) {
  // The package's dependency manifest must accept the server's copy of every bundle the
  // package does not ship, or a world downloaded later would never open.
  for (const fs::path& folder : {report_->packageFolder, report_->serverFolder}) {
    // The bundle named after the platform holds the dependency manifest as an entry.
    const auto manifest = DependencyManifest::Parse(Asset(folder / "Linux", DependencyManifest::EntryName));
    ASSERT_TRUE(manifest.has_value()) << folder;
    for (const char* bundle : {"data", "manifest", "g1", "g2"}) {
      const BundleInfo* info = manifest->Find(bundle);
      ASSERT_NE(info, nullptr) << bundle;
      // Only g2 in the package folder takes the fallback to the server's file; the other bundles
      // are present in the folder being checked.
      const fs::path file = fs::exists(folder / bundle) ? folder / bundle : report_->serverFolder / bundle;
      const std::string bytes = *engine::ReadFile(file);
      EXPECT_EQ(info->size, std::int64_t(bytes.size())) << folder << " " << bundle;
      EXPECT_EQ(info->sha256, Sha256Hex(bytes)) << folder << " " << bundle;
    }
  }
}

TEST_F(ContentSetTest, TheServerManifestGivesEveryChangedBundleAnotherHash) {
  // What the client checks a download against: a bundle with a newer server version must
  // carry the hash of the new file, an unchanged one the same hash in both sets.
  const auto package = DependencyManifest::Parse(Asset(report_->packageFolder / "Linux", DependencyManifest::EntryName));
  const auto server = DependencyManifest::Parse(Asset(report_->serverFolder / "Linux", DependencyManifest::EntryName));
  ASSERT_TRUE(package && server);
  const auto serverVersions = ReadVersions(report_->serverFolder / "versions.txt");
  std::set<std::string> changed;
  for (const char* bundle : {"data", "manifest", "g1", "g2"}) {
    const BundleInfo* p = package->Find(bundle);
    const BundleInfo* s = server->Find(bundle);
    ASSERT_TRUE(p && s) << bundle;
    // The package has version 1 of what it ships, so any other server version marks a bundle as
    // changed.
    if (serverVersions.at(bundle) != "1") {
      changed.insert(bundle);
      EXPECT_NE(p->sha256, s->sha256) << bundle;
    } else {
      EXPECT_EQ(p->sha256, s->sha256) << bundle;
      EXPECT_EQ(p->size, s->size) << bundle;
    }
  }
  // Pins down which bundles took the first branch, so the loop cannot pass by finding nothing
  // changed. The manifest bundle is expected to change along with the tables.
  EXPECT_EQ(changed, (std::set<std::string>{"data", "manifest", "g1"}));
}

TEST_F(ContentSetTest, TheServerSideHoldsTheRemoteSettingsAndWhatTheSetWasMadeFrom) {
  const auto settings = nlohmann::json::parse(
      *engine::ReadFile(dir_->path() / "a" / "server" / "assets" / "Lumoras" / "android_config_new.json"));
  // None of these values stands in SmallDescription(), so the build has to supply them itself.
  EXPECT_EQ(settings["intAdTimeDt"], 180);
  EXPECT_EQ(settings["isEnableRP"], true);
  EXPECT_EQ(settings["tavikConfig"]["ControlStep1Lv"], 96);
  EXPECT_EQ(settings["battleConfig"]["HEART_DT_MAX"], 660);

  // Reads back, from the output root alone, what the set was made from. The folder it works out
  // must be the one the build reported, and the description and texts must match the inputs.
  const ServerSource source = ReadServerSource(dir_->path() / "a");
  EXPECT_EQ(source.ServerFolder(dir_->path() / "a"), report_->serverFolder);
  EXPECT_EQ(source.downloadURL, "http://127.0.0.1:1/content");
  EXPECT_EQ(source.content["seed"], 5);
  EXPECT_EQ(source.content["worlds"].size(), 2u);
  EXPECT_EQ(source.lang["ENGLISH"]["WORLD_B"], "Kitchen");
}

TEST_F(ContentSetTest, ThePackageCanShipMoreWorlds) {
  BuildOptions two = Options(DataDir() / "p");
  // With both worlds packaged, g2 moves into the package folder, gets a version there, and its
  // group type turns from 1 to 0. This needs a build of its own, as the shared set ships one
  // world.
  two.content["packageWorlds"] = 2;
  two.content.erase("server");
  const BuildReport report = BuildContent(two);
  EXPECT_EQ(FilesIn(report.packageFolder),
            (std::set<std::string>{"Linux", "manifest", "data", "g1", "g2", "versions.txt", "group.json"}));
  const auto groups =
      nlohmann::json::parse(*engine::ReadFile(report.packageFolder / "group.json")).get<std::vector<BundleGroup>>();
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[2].groupName, "g2");
  EXPECT_EQ(groups[2].groupType, 0);
  EXPECT_EQ(ReadVersions(report.packageFolder / "versions.txt").count("g2"), 1u);
}

TEST_F(ContentSetTest, EveryLevelOfBothSetsHasFairDifferencesWhereItsFileSays) {
  for (const fs::path& folder : {report_->packageFolder, report_->serverFolder}) {
    // `kConfigAsset` is the table's entry in the data bundle. An entry that is missing reaches the
    // decoder as an empty text.
    const auto decoded = peskel::DecodeGameConfigTable(Asset(folder / "data", kConfigAsset));
    ASSERT_TRUE(decoded.table) << decoded.error;
    const auto manifest = AssetsManifest::Parse(Asset(folder / "manifest", "Assets/Resource/Manifest.asset"));
    ASSERT_TRUE(manifest.has_value());
    std::set<std::string> listed;
    // The manifest stores folders once and each asset refers to its folder by index; joining the
    // two gives the full path that the levels use.
    for (const AssetData& a : manifest->assets) listed.insert(manifest->dirs[a.dir] + "/" + a.name);

    ASSERT_EQ(decoded.table->levels().size(), 4u);
    for (const peskel::GameConfigLevel& level : decoded.table->levels()) {
      SCOPED_TRACE(folder.string() + " level " + std::to_string(level.uId()));
      // A level's files are in the bundle named like its group: in this set, or on the
      // server for a group the package does not ship.
      const fs::path bundle = fs::exists(folder / level.groupName()) ? folder / level.groupName()
                                                                     : report_->serverFolder / level.groupName();
      const std::string rectsPath = level.GetConfigPath() + ".txt";
      const std::string firstPath = level.Get1ImgPath() + ".png", secondPath = level.Get2ImgPath() + ".png";
      // A file must be listed in the manifest of the set under test even when its bundle is found
      // only on the server.
      for (const std::string& path : {rectsPath, firstPath, secondPath}) EXPECT_TRUE(listed.count(path)) << path;
      const peskel::ConfigRectsResult rects = peskel::ParseConfigRects(Asset(bundle, rectsPath));
      ASSERT_TRUE(rects.ok()) << rects.error;
      // The count a player has to find comes from the table and the rectangles from the bundle;
      // the two must agree.
      EXPECT_EQ(int(rects.rects.size()), level.successCnt());
      const std::vector<std::string> problems =
          toolstest::PngPairProblems(Asset(bundle, firstPath), Asset(bundle, secondPath), rects.rects);
      EXPECT_TRUE(problems.empty()) << problems.front();
      // The kind of every difference, in rectangle order.
      const auto kinds = nlohmann::json::parse(Asset(bundle, level.GetConfigPath() + "-kinds.json"));
      // One kind for each rectangle, and every name must be one that KindFromName knows.
      ASSERT_EQ(kinds.size(), rects.rects.size());
      for (const auto& k : kinds) EXPECT_TRUE(KindFromName(k.get<std::string>()).has_value()) << k;
    }
  }
}

TEST_F(ContentSetTest, TablesDescribeTheTutorialTheWorldsAndTheTexts) {
  const auto package = peskel::DecodeGameConfigTable(Asset(report_->packageFolder / "data", kConfigAsset));
  const auto server = peskel::DecodeGameConfigTable(Asset(report_->serverFolder / "data", kConfigAsset));
  ASSERT_TRUE(package.table && server.table);
  const peskel::GameConfigLevel& tutorial = package.table->levels().front();
  EXPECT_EQ(tutorial.uId(), 1);
  EXPECT_EQ(tutorial.successCnt(), 3);
  EXPECT_TRUE(tutorial.isHand());
  EXPECT_EQ(tutorial.guideCount(), 1);
  // Level 2 sits on the curve's only point and gets its 4 differences, while the tutorial above
  // has its own 3.
  EXPECT_EQ(package.table->levels()[1].successCnt(), 4);
  EXPECT_EQ(package.table->levels()[2].groupName(), "g2");
  EXPECT_FALSE(package.table->levels()[2].isInPackage());
  ASSERT_EQ(package.table->worlds().size(), 2u);
  EXPECT_EQ(package.table->worlds()[1].worldName(), "WORLD_B");
  EXPECT_EQ(package.table->worlds()[1].unlockStar(), 10);
  EXPECT_EQ(package.table->worlds()[0].version(), 1);
  // The first world's version follows its group: raised to 2 on the server by `groupVersions`,
  // still 1 in the package.
  EXPECT_EQ(server.table->worlds()[0].version(), 2);

  const LangFile::ParseResult lang = LangFile::Parse(Asset(report_->packageFolder / "data", kLangAsset));
  ASSERT_TRUE(lang.ok()) << lang.error;
  const LangDict* english = lang.texts.FindDict("ENGLISH");
  const LangDict* chinese = lang.texts.FindDict("CHINESESIMPLIFIED");
  ASSERT_TRUE(english && chinese);
  EXPECT_EQ(english->Find("WORLD_B")->text, "Kitchen");
  EXPECT_EQ(chinese->Find("网络异常")->text, "网络异常");
}

TEST_F(ContentSetTest, TheServerOffersANewerDrawingOfTheFirstWorld) {
  const std::string path = "Assets/Editor Default Resources/Lumora/g1/g1-1-1.png";
  const std::string packageBytes = Asset(report_->packageFolder / "g1", path);
  const std::string serverBytes = Asset(report_->serverFolder / "g1", path);
  ASSERT_FALSE(packageBytes.empty());
  ASSERT_FALSE(serverBytes.empty());
  // Different bytes show that the picture was drawn again for the new group version; the seed of
  // the description is the same for both sets.
  EXPECT_NE(packageBytes, serverBytes);
  // The same files, drawn anew.
  const auto package = BundleArchive::OpenFile((report_->packageFolder / "g1").string());
  const auto server = BundleArchive::OpenFile((report_->serverFolder / "g1").string());
  ASSERT_TRUE(package && server);
  EXPECT_EQ(package->Entries(), server->Entries());
  // Two levels with four files each: the rectangles, their kinds and two pictures.
  EXPECT_EQ(package->Entries().size(), 8u);
}

TEST_F(ContentSetTest, SameSeedGivesTheSameBytesAnotherSeedOtherPictures) {
  BuildOptions one = Options(DataDir() / "b");
  one.jobs = 1;  // the drawing order of the threads does not matter
  const BuildReport again = BuildContent(one);
  // The second build goes to another folder with one job, so neither the output path nor the
  // number of threads may leave a trace in the files.
  for (const auto& [mine, theirs] : {std::pair{report_->packageFolder, again.packageFolder},
                                     std::pair{report_->serverFolder, again.serverFolder}}) {
    ASSERT_EQ(FilesIn(mine), FilesIn(theirs));
    for (const std::string& name : FilesIn(mine)) {
      // Compared inside EXPECT_TRUE so that a mismatch reports the file's name and does not print
      // whole binary files, as EXPECT_EQ would.
      EXPECT_TRUE(*engine::ReadFile(mine / name) == *engine::ReadFile(theirs / name)) << name;
    }
  }
  BuildOptions other = Options(DataDir() / "c");
  // The limit's seed 6 takes the place of the 5 in the description. One world is enough, since
  // only g1 is compared.
  other.limits.seed = 6;
  other.limits.worlds = 1;
  const BuildReport reseeded = BuildContent(other);
  EXPECT_NE(*engine::ReadFile(reseeded.packageFolder / "g1"), *engine::ReadFile(report_->packageFolder / "g1"));
}

TEST_F(ContentSetTest, BadDescriptionsAndTextsAreRefusedBeforeDrawing) {
  BuildOptions noName = Options(DataDir() / "d");
  // The second world's name now has no English text, though its Chinese one is still there; a
  // single gap is enough for refusal.
  noName.lang["ENGLISH"].erase("WORLD_B");
  EXPECT_THROW(BuildContent(noName), PlanError);
  BuildOptions onDemandChange = Options(DataDir() / "e");
  // Group 2 is not shipped in the package, and giving it a server version of its own is refused.
  onDemandChange.content["server"]["groupVersions"] = {{"2", 3}};
  EXPECT_THROW(BuildContent(onDemandChange), PlanError);
  // No package folder exists after the first refusal, which shows that the texts were checked
  // before any output was put there.
  EXPECT_FALSE(fs::exists(DataDir() / "d" / "package"));
}

}  // namespace
