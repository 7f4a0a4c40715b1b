// The bundle set on disk: archives, the manifest asset and the dependency manifest as
// docs/bundles.md describes them.

#include <gtest/gtest.h>

#include <filesystem>

#include "ResourceTestSupport.h"
#include "platform/io/Files.h"
#include "resources/AssetsManifest.h"
#include "resources/BundleArchive.h"
#include "resources/BundleWriter.h"
#include "resources/ContentHash.h"
#include "resources/DependencyManifest.h"
#include "resources/Utility.h"

namespace {

using restest::ResourcesTest;

// Builds the set the tests here start from: two bundles, a dependency of g1 on data and one group.
// It is returned by value, so a test can spoil its own set without touching another's. The counts,
// versions and names expected below come from these calls, so a change here has to be carried
// through to them.
BundleWriter SmallSet() {
  BundleWriter w("Linux");
  w.SetDownloadURL("http://127.0.0.1:1/content");
  // The length is passed because the third byte is a NUL: without it the string would end after
  // two bytes, and the read-back would no longer cover binary content.
  w.AddAsset("data", "Assets/Resource/Data/GameConfig.bytes", std::string("\x01\x02\x00\x03", 4));
  w.AddAsset("g1", "Assets/Editor Default Resources/Lumora/g1/g1-1.txt", "[{\"x\":1}]");
  w.AddAsset("g1", "Assets/Editor Default Resources/Lumora/g1/g1-1-1.png", restest::PngBytes(4, 3, 10, 20, 30));
  w.AddDependency("g1", "data");
  w.AddGroup({.groupName = "g1", .versionCode = 2, .groupType = 1, .bundles = {"g1"}});
  return w;
}

TEST_F(ResourcesTest, WrittenSetHoldsArchivesAndBothManifests) {
  BundleWriter writer = SmallSet();
  auto folder = DataDir() / "set";
  ASSERT_TRUE(writer.Write(folder));

  auto g1 = BundleArchive::OpenFile((folder / "g1").string());
  ASSERT_TRUE(g1);
  // The picture comes first although the text was added first: the entries are expected in name
  // order, where '-' sorts before '.'.
  EXPECT_EQ(g1->Entries(), (std::vector<std::string>{"Assets/Editor Default Resources/Lumora/g1/g1-1-1.png",
                                                     "Assets/Editor Default Resources/Lumora/g1/g1-1.txt"}));
  EXPECT_EQ(g1->Read("Assets/Editor Default Resources/Lumora/g1/g1-1.txt").value_or(""), "[{\"x\":1}]");
  // An asset is also found by its file name alone, in any case.
  EXPECT_EQ(g1->Read("elsewhere/G1-1.TXT").value_or(""), "[{\"x\":1}]");
  auto data = BundleArchive::OpenFile((folder / "data").string());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Read("Assets/Resource/Data/GameConfig.bytes").value_or(""), std::string("\x01\x02\x00\x03", 4));

  auto manifestBundle = BundleArchive::OpenFile((folder / "manifest").string());
  ASSERT_TRUE(manifestBundle);
  auto manifest = AssetsManifest::Parse(manifestBundle->Read(Utility::AssetsManifestAsset).value_or(""));
  ASSERT_TRUE(manifest);
  // BuildManifest is called after Write and has to give the same manifest again, so writing must
  // not change what the writer describes.
  EXPECT_EQ(*manifest, writer.BuildManifest());
  EXPECT_EQ(manifest->downloadURL, "http://127.0.0.1:1/content");
  EXPECT_EQ(manifest->bundles, (std::vector<std::string>{"data", "g1", "manifest"}));
  // One asset from data and two from g1; the manifest bundle is listed among the bundles, but its
  // own entry is not counted as an asset.
  ASSERT_EQ(manifest->assets.size(), 3u);
  // An asset stores indexes, not names: dir points into dirs and bundle into bundles. Joining the
  // folder, a slash and the name must give back the full entry path, and the archive the index
  // leads to must contain it.
  for (const auto& a : manifest->assets) {
    std::string path = manifest->dirs[static_cast<std::size_t>(a.dir)] + "/" + a.name;
    std::string bundle = manifest->bundles[static_cast<std::size_t>(a.bundle)];
    auto archive = BundleArchive::OpenFile((folder / bundle).string());
    ASSERT_TRUE(archive && archive->Contains(path)) << path << " in " << bundle;
  }
  ASSERT_EQ(manifest->bundleGroups.size(), 1u);
  EXPECT_EQ(manifest->bundleGroups[0].versionCode, 2);

  auto platform = BundleArchive::OpenFile((folder / "Linux").string());
  ASSERT_TRUE(platform);
  auto deps = DependencyManifest::Parse(platform->Read(DependencyManifest::EntryName).value_or(""));
  ASSERT_TRUE(deps);
  EXPECT_EQ(deps->GetAllAssetBundles(), (std::vector<std::string>{"data", "g1", "manifest"}));
  EXPECT_EQ(deps->GetDirectDependencies("g1"), (std::vector<std::string>{"data"}));
  // Sizes and hashes are compared with the bytes on disk, so they must describe the finished
  // archives. The platform file that carries this list is not in it.
  for (const auto& info : deps->bundles()) {
    auto bytes = engine::ReadFile(folder / info.name);
    ASSERT_TRUE(bytes) << info.name;
    EXPECT_EQ(info.size, static_cast<std::int64_t>(bytes->size())) << info.name;
    EXPECT_EQ(info.sha256, Sha256Hex(*bytes)) << info.name;
  }
}

TEST_F(ResourcesTest, SameContentGivesTheSameBytes) {
  auto a = DataDir() / "a";
  auto b = DataDir() / "b";
  ASSERT_TRUE(SmallSet().Write(a));
  ASSERT_TRUE(SmallSet().Write(b));
  // The two fallbacks differ on purpose: if a file were missing from both folders, "x" and "y"
  // would not match and the test would fail.
  for (const char* name : {"data", "g1", "manifest", "Linux"})
    EXPECT_EQ(engine::ReadFile(a / name).value_or("x"), engine::ReadFile(b / name).value_or("y")) << name;
}

TEST_F(ResourcesTest, PartialWriteShipsSomeBundlesButListsThemAll) {
  auto folder = DataDir() / "part";
  // The second argument names the bundles to put on disk. The platform file is written as well,
  // and it still gives g1 a size above zero although g1 has no file here.
  ASSERT_TRUE(SmallSet().Write(folder, {"data"}));
  EXPECT_TRUE(std::filesystem::exists(folder / "data"));
  EXPECT_FALSE(std::filesystem::exists(folder / "g1"));
  auto platform = BundleArchive::OpenFile((folder / "Linux").string());
  ASSERT_TRUE(platform);
  auto deps = DependencyManifest::Parse(platform->Read(DependencyManifest::EntryName).value_or(""));
  ASSERT_TRUE(deps && deps->Find("g1"));
  EXPECT_GT(deps->Find("g1")->size, 0);
}

TEST_F(ResourcesTest, WriterRefusesBadNamesAndDanglingReferences) {
  struct Case {
    const char* what;
    std::function<void(BundleWriter&)> change;
  };
  // Each change breaks one rule: a name with a path separator, a name that climbs out of the
  // folder, the name the set uses for its own manifest bundle, and a dependency or group that
  // names an unknown bundle.
  const Case cases[] = {
      {"separator", [](BundleWriter& w) { w.AddAsset("a/b", "Assets/x.txt", "x"); }},
      {"climbing", [](BundleWriter& w) { w.AddAsset("..", "Assets/x.txt", "x"); }},
      {"reserved", [](BundleWriter& w) { w.AddAsset("manifest", "Assets/x.txt", "x"); }},
      {"dependency", [](BundleWriter& w) { w.AddDependency("g1", "nowhere"); }},
      {"group", [](BundleWriter& w) { w.AddGroup({.groupName = "g", .bundles = {"nowhere"}}); }},
  };
  for (const auto& c : cases) {
    // A fresh valid set for each case leaves the one change as the only reason for Build to
    // refuse.
    BundleWriter w = SmallSet();
    c.change(w);
    std::map<std::string, std::string> files;
    auto built = w.Build(files);
    EXPECT_FALSE(built) << c.what;
    EXPECT_FALSE(built.error.empty()) << c.what;
    // A refused build must leave the output map empty, so a caller never finds half a set in it.
    EXPECT_TRUE(files.empty()) << c.what;
  }
}

TEST(BundleArchiveTest, NonArchivesDoNotOpen) {
  std::string error;
  for (std::string bytes : {std::string(), std::string("not a zip"), std::string(100, '\0')}) {
    EXPECT_EQ(BundleArchive::Open(bytes, &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
  // A damaged archive opens no entry that fails its checksum.
  std::string packed = PackBundleArchive({{"Assets/a.txt", std::string(4000, 'a')}});
  // The first match is the name in the entry's local header. The name has 12 characters, so the
  // damage starts 8 bytes after its end; XOR with a nonzero value changes each of the 40 bytes.
  auto at = packed.find("Assets/a.txt") + 20;
  ASSERT_LT(at + 40, packed.size());
  for (std::size_t i = at; i < at + 40; ++i) packed[i] = static_cast<char>(packed[i] ^ 0x5A);
  auto damaged = BundleArchive::Open(packed, &error);
  // So many equal bytes pack very small, so the damage may run on into the directory behind them.
  // Not opening is therefore accepted too; an archive that opens must refuse the entry.
  if (damaged) {
    EXPECT_FALSE(damaged->Read("Assets/a.txt").has_value());
  }
}

}  // namespace
