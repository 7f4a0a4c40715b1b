// The downloaded-content folder when things go wrong: a downloaded bundle that does not check
// out falls back to the package's copy and is removed; a newer dependency manifest keeps the
// package copies of unchanged bundles usable; a lost content version keeps the bundles that
// still check out; and deleting never follows a link out of the data folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "ResourceTestSupport.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"
#include "resources/Asset.h"
#include "resources/Assets.h"
#include "resources/AssetsHelper.h"
#include "resources/Bundle.h"
#include "resources/Bundles.h"
#include "resources/FileUtils.h"
#include "resources/Res.h"
#include "resources/ResMgr.h"
#include "resources/TextAsset.h"
#include "resources/Utility.h"

namespace {

using restest::ResourcesTest;
namespace fs = std::filesystem;

// Each path is both the name an asset is packed under in ContentSet and the key LoadDone loads it
// by. They land in the bundles data, g1 and g2 in this order. The packages written below list only
// data and g1, so kWorld can come from nowhere but the download.
constexpr const char* kTable = "Assets/Resource/Data/GameConfig.bytes";
constexpr const char* kLevel = "Assets/Resource/Levels/g1-1.txt";
constexpr const char* kWorld = "Assets/Resource/Levels/g2-1.txt";

// A set of three bundles: the tables, the first world (in the package) and a second world
// that only downloads bring.
BundleWriter ContentSet(const std::string& level = "level 1", const std::string& world = "world 2") {
  // Asset paths stay the same whatever the arguments, and only the texts differ. Two sets built
  // with different level texts therefore differ in g1 alone, which lets a test pair a package with
  // a newer download and tell from the text which copy was read.
  BundleWriter w;
  w.AddAsset("data", kTable, "table");
  w.AddAsset("g1", kLevel, level);
  w.AddAsset("g2", kWorld, world);
  return w;
}

std::string TextOf(const std::shared_ptr<Asset>& unit) {
  auto text = unit ? unit->Obj().As<TextAsset>() : nullptr;
  return text ? text->text() : "<none>";
}

// "cut" halves the file, "garbage" keeps its length but replaces every byte, and "flipped" keeps
// the length and changes one bit, which a size check alone cannot notice. The file must exist,
// because value() is taken without a test.
void Damage(const fs::path& file, const std::string& how) {
  std::string bytes = engine::ReadFile(file).value();
  if (how == "cut") bytes.resize(bytes.size() / 2);
  if (how == "garbage") bytes = std::string(bytes.size(), 'z');
  // XOR with 1 is certain to change the byte (0x40 becomes 0x41), whereas writing a fixed value
  // could happen to match what is there.
  if (how == "flipped") bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_TRUE(engine::WriteFileAtomically(file, bytes));
}

class DownloadedContentTest : public ResourcesTest {
protected:
  // Done covers failure too, so callers look at Obj() or the text afterwards. EXPECT is used
  // because ASSERT needs a void function; on a timeout the unfinished unit is still returned.
  std::shared_ptr<Asset> LoadDone(const char* path) {
    auto unit = Assets::LoadAsync(path, AssetType::Object);
    EXPECT_TRUE(PumpUntil([&] { return unit->IsDone(); })) << path;
    return unit;
  }
};

TEST_F(DownloadedContentTest, ABadDownloadedBundleFallsBackToThePackageCopyAndIsRemoved) {
  for (const char* how : {"cut", "garbage", "flipped"}) {
    SCOPED_TRACE(how);
    // Both folders start empty in each round, so files left by the previous kind of damage cannot
    // answer for this one.
    fs::remove_all(PackageBundles());
    fs::remove_all(DownloadedBundles());
    WritePackage(ContentSet("package level"), {"data", "g1"});
    ASSERT_TRUE(ContentSet("downloaded level").Write(DownloadedBundles()));
    Damage(DownloadedBundles() / "g1", how);
    Damage(DownloadedBundles() / "g2", how);
    ASSERT_EQ(InitializeAssets(), "");
    std::vector<std::string> removed;
    // Registered after initialization, so both removals have to happen during the loads below, in
    // load order: g1, then g2. The callback holds a reference to a vector local to this round.
    int listener = Bundles::AddDownloadRemovedListener([&](const std::string& b) { removed.push_back(b); });
    engine::LogCapture log;

    auto level = LoadDone(kLevel);
    EXPECT_EQ(TextOf(level), "package level");
    EXPECT_FALSE(fs::exists(DownloadedBundles() / "g1"));
    EXPECT_TRUE(log.Contains("the downloaded copy of bundle g1 does not check out"));
    // A bundle with no package copy cannot be read, and its bad download goes as well.
    auto world = LoadDone(kWorld);
    EXPECT_FALSE(world->Obj());
    EXPECT_FALSE(fs::exists(DownloadedBundles() / "g2"));
    EXPECT_EQ(removed, (std::vector<std::string>{"g1", "g2"}));
    // The good downloaded bundles are still read from the download.
    EXPECT_EQ(TextOf(LoadDone(kTable)), "table");
    EXPECT_TRUE(Bundles::Find(Utility::updatePath() + "data"));
    // The listener must go before `removed` leaves scope at the end of the round, and the reset
    // lets the next round initialize from its own folders.
    Bundles::RemoveDownloadRemovedListener(listener);
    Assets::Reset();
  }
}

TEST_F(DownloadedContentTest, ADamagedDownloadedDependencyManifestFallsBackToThePackageOne) {
  WritePackage(ContentSet(), {"data", "g1"});
  fs::create_directories(DownloadedBundles());
  // The file named after the platform is the dependency manifest, so this damages the manifest and
  // no bundle.
  ASSERT_TRUE(engine::WriteFileAtomically(DownloadedBundles() / Utility::GetPlatform(), "garbage"));
  ASSERT_EQ(InitializeAssets(), "");
  // Checked before any load: initialization itself has to discard the bad manifest.
  EXPECT_FALSE(fs::exists(DownloadedBundles() / Utility::GetPlatform()));
  EXPECT_EQ(TextOf(LoadDone(kLevel)), "level 1");
}

TEST_F(DownloadedContentTest, ANewerDependencyManifestKeepsThePackageCopiesUsable) {
  // The package ships data and g1; an update has brought the newer dependency manifest (which
  // lists data with the same hash and g1 with a new one) but not yet the new g1, and left an
  // interrupted copy of data behind.
  WritePackage(ContentSet("level 1"), {"data", "g1"});
  // The empty list writes no bundle, only the newer dependency manifest.
  ASSERT_TRUE(ContentSet("level 1, new").Write(DownloadedBundles(), {}));
  std::map<std::string, std::string> files;
  ASSERT_TRUE(ContentSet().Build(files));
  // The first 40 bytes of a correct data bundle: right as far as they go, but too short.
  ASSERT_TRUE(engine::WriteFileAtomically(DownloadedBundles() / "data", files["data"].substr(0, 40)));
  ASSERT_EQ(InitializeAssets(), "");

  // Both manifests list data with the same hash, so the package copy can replace the interrupted
  // one.
  EXPECT_EQ(TextOf(LoadDone(kTable)), "table");
  EXPECT_TRUE(Bundles::Find(Utility::updatePath() + "data")) << "the unit keeps its first location";
  EXPECT_FALSE(fs::exists(DownloadedBundles() / "data"));
  // g1's package copy matches the package's own dependency manifest.
  EXPECT_EQ(TextOf(LoadDone(kLevel)), "level 1");
}

TEST_F(DownloadedContentTest, ResMgrForgetsTheVersionOfARemovedDownload) {
  WritePackage(ContentSet(), {"data", "g1"});
  ASSERT_TRUE(ContentSet().Write(DownloadedBundles()));
  ASSERT_TRUE(engine::WriteFileAtomically(DownloadedBundles() / "versions.txt", "data:2\ng1:2\ng2:2\n"));
  Damage(DownloadedBundles() / "g2", "cut");
  bool done = false;
  Res::Mgr().Init([&] { done = true; }, [&](const std::string& e) { FAIL() << e; });
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_FALSE(LoadDone(kWorld)->Obj());
  // Only the line of the removed g2 is dropped; the other two keep their versions and order.
  EXPECT_EQ(engine::ReadFile(DownloadedBundles() / "versions.txt").value_or(""), "data:2\ng1:2\n");
}

TEST_F(DownloadedContentTest, DeletingRemovesLinksAndNeverFollowsThem) {
  // Stands for a user's own files outside the data folder; every link below points into it, so
  // both files must survive each case.
  testsupport::TempDir user;
  ASSERT_TRUE(engine::WriteFileAtomically(user / "photo.jpg", "mine"));
  ASSERT_TRUE(engine::WriteFileAtomically(user / "notes" / "a.txt", "mine too"));
  const fs::path assetBundles = engine::Paths::PersistentDataPath() / Utility::AssetBundles;
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::function<void()> clear;
  };
  const Case cases[] = {
      {"the folder itself is a link, through DeleteFilesInPath",
       [&] { fs::create_directory_symlink(user.path(), assetBundles); },
       [&] { FileUtils::DeleteFilesInPath(assetBundles); }},
      {"the folder itself is a link, no stored version",
       [&] { fs::create_directory_symlink(user.path(), assetBundles); },
       [&] { AssetsHelper::ClearLocalAssets(); }},
      {"the folder itself is a link, another app version stored",
       [&] {
         fs::create_directory_symlink(user.path(), assetBundles);
         engine::PlayerPrefs::SetString(AssetsHelper::KEY_ASSETS_VERSION, "0.9");
       },
       [&] { AssetsHelper::ClearLocalAssets(); }},
      {"links inside the folder",
       [&] {
         fs::create_directories(assetBundles / "Linux");
         fs::create_directory_symlink(user.path(), assetBundles / "Linux" / "g1");
         fs::create_symlink(user / "photo.jpg", assetBundles / "data");
         engine::PlayerPrefs::SetString(AssetsHelper::KEY_ASSETS_VERSION, "0.9");
       },
       [&] { AssetsHelper::ClearLocalAssets(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all on a link deletes the link and not its target, so this clean-up cannot itself
    // harm the user folder. Clearing the preferences next stops a stored "0.9" from reaching a
    // case that needs no version.
    fs::remove_all(assetBundles);
    engine::PlayerPrefs::DeleteAll();
    c.prepare();
    engine::LogCapture log;
    c.clear();
    EXPECT_EQ(engine::ReadFile(user / "photo.jpg").value_or(""), "mine");
    EXPECT_EQ(engine::ReadFile(user / "notes" / "a.txt").value_or(""), "mine too");
    // symlink_status looks at the link itself. A plain exists() would follow it and judge the
    // target instead.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(assetBundles))) << "the link is removed";
    EXPECT_FALSE(fs::exists(fs::symlink_status(assetBundles / "data")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(assetBundles / "Linux" / "g1")));
    EXPECT_TRUE(log.Contains("removed the link") || log.Contains("deleted")) << "the removal is logged";
  }
  // A downloaded copy reached through a link is never removed by the loader either.
  fs::remove_all(assetBundles);
  fs::create_directories(assetBundles);
  fs::create_directory_symlink(user.path(), assetBundles / "Linux");
  // The path lies inside the data folder by its text, but its Linux part is a link, so the file it
  // reaches is the user's photo.
  Bundles::RemoveBadDownload("photo.jpg", (assetBundles / "Linux" / "photo.jpg").string(), "test");
  EXPECT_EQ(engine::ReadFile(user / "photo.jpg").value_or(""), "mine");
}

TEST_F(DownloadedContentTest, ALostContentVersionKeepsTheBundlesThatCheckOut) {
  engine::Settings::SetValues({{"appVersion", "2.0"}});
  WritePackage(ContentSet(), {"data", "g1"});
  ASSERT_TRUE(ContentSet("level 1, new").Write(DownloadedBundles()));
  ASSERT_TRUE(engine::WriteFileAtomically(DownloadedBundles() / "versions.txt", "data:2\ng1:2\ng2:2\nLinux:2\n"));
  ASSERT_TRUE(engine::WriteFileAtomically(DownloadedBundles() / "group.json", "[]"));
  ASSERT_TRUE(engine::WriteFileAtomically(DownloadedBundles() / "stray.tmp", "?"));
  Damage(DownloadedBundles() / "g1", "flipped");
  // Taken before clearing, so the later comparison shows that g2 was kept whole and not just
  // present.
  const auto worldSize = fs::file_size(DownloadedBundles() / "g2");

  // The preferences were lost: no version is stored.
  ASSERT_FALSE(engine::PlayerPrefs::HasKey(AssetsHelper::KEY_ASSETS_VERSION));
  ASSERT_TRUE(AssetsHelper::IsExpire());
  engine::LogCapture log;
  // Clearing comes first because it depends on the version still being absent; saving then stores
  // 2.0, after which IsExpire turns false.
  AssetsHelper::ClearLocalAssets();
  AssetsHelper::SaveAssetVersion();

  EXPECT_EQ(fs::file_size(DownloadedBundles() / "g2"), worldSize) << "the downloaded world stays";
  EXPECT_TRUE(fs::exists(DownloadedBundles() / "data"));
  EXPECT_TRUE(fs::exists(DownloadedBundles() / Utility::GetPlatform()));
  EXPECT_TRUE(fs::exists(DownloadedBundles() / "group.json"));
  EXPECT_FALSE(fs::exists(DownloadedBundles() / "g1")) << "the damaged bundle goes";
  EXPECT_FALSE(fs::exists(DownloadedBundles() / "stray.tmp"));
  EXPECT_TRUE(log.Contains("deleted " + (DownloadedBundles() / "g1").string()));
  EXPECT_TRUE(log.Contains("deleted " + (DownloadedBundles() / "stray.tmp").string()));
  // The line for g1 goes together with its file, while data, g2 and the manifest's own entry stay
  // as they were.
  EXPECT_EQ(engine::ReadFile(DownloadedBundles() / "versions.txt").value_or(""), "data:2\ng2:2\nLinux:2\n");
  EXPECT_FALSE(AssetsHelper::IsExpire());

  // An app update still discards everything downloaded.
  engine::Settings::SetValues({{"appVersion", "2.1"}});
  // The stored version is 2.0 and the app now says 2.1, so even bundles that check out are
  // discarded.
  ASSERT_TRUE(AssetsHelper::IsExpire());
  AssetsHelper::ClearLocalAssets();
  // is_empty throws for a missing path, so the folder itself has to remain.
  EXPECT_TRUE(fs::is_empty(DownloadedBundles().parent_path()));
}

}  // namespace
