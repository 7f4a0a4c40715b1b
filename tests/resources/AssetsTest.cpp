// The bundle loader: the manifest, shared units, the driver, the downloaded-content folder,
// the read limit, broken and mismatched bundles, refused names and picture decoding.

#include <gtest/gtest.h>

#include <filesystem>

#include "ResourceTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/io/Files.h"
#include "platform/render/Sprite.h"
#include "resources/Asset.h"
#include "resources/Assets.h"
#include "resources/Bundle.h"
#include "resources/BundleArchive.h"
#include "resources/ContentHash.h"
#include "resources/DependencyManifest.h"
#include "resources/Bundles.h"
#include "resources/TextAsset.h"
#include "resources/Utility.h"

namespace {

using restest::ResourcesTest;

// kRects and kPicture are both packed in bundle g1 and kTable in bundle data, so a test can harm
// g1 and still expect the table to load.
constexpr const char* kRects = "Assets/Editor Default Resources/Lumora/g1/g1-1.txt";
constexpr const char* kPicture = "Assets/Editor Default Resources/Lumora/g1/g1-1-1.png";
constexpr const char* kTable = "Assets/Resource/Data/GameConfig.bytes";

// Three bundles in two groups: g1 depends on fonts, while data stands alone. rectsText changes
// just the content of kRects, which lets a test build two sets that differ in one file and tell
// which of them was read.
BundleWriter LevelSet(const std::string& rectsText = "[1]") {
  BundleWriter w;
  w.AddAsset("data", kTable, "table");
  w.AddAsset("g1", kRects, rectsText);
  w.AddAsset("g1", kPicture, restest::PngBytes(6, 4, 200, 10, 10));
  w.AddAsset("fonts", "Assets/Resource/Fonts/a.txt", "font");
  w.AddDependency("g1", "fonts");
  w.AddGroup({.groupName = "Data", .groupType = 0, .bundles = {"data"}});
  w.AddGroup({.groupName = "g1", .groupType = 1, .bundles = {"g1", "fonts"}});
  return w;
}

std::string TextOf(const std::shared_ptr<Asset>& unit) {
  auto text = unit ? unit->Obj().As<TextAsset>() : nullptr;
  return text ? text->text() : "<none>";
}

TEST_F(ResourcesTest, InitializeReadsTheManifestTables) {
  WritePackage(LevelSet());
  ASSERT_EQ(InitializeAssets(), "");
  std::string bundle;
  ASSERT_TRUE(Assets::GetAssetBundleName(kPicture, bundle));
  EXPECT_EQ(bundle, "g1");
  ASSERT_TRUE(Assets::GetAssetBundleName(Utility::AssetsManifestAsset, bundle));
  EXPECT_EQ(bundle, "manifest");
  EXPECT_FALSE(Assets::GetAssetBundleName("Assets/Resource/none.txt", bundle));
  // GetGroup takes a bundle name, not an asset path. fonts answers g1 because that group lists it,
  // and the manifest bundle, which no group lists, answers an empty string.
  EXPECT_EQ(Assets::GetGroup("fonts"), "g1");
  EXPECT_EQ(Assets::GetGroup("data"), "Data");
  EXPECT_EQ(Assets::GetGroup("manifest"), "");
  // The question is asked by asset path, and the answer names the bundles that the asset's own
  // bundle depends on, without g1 itself.
  EXPECT_EQ(Assets::GetAllDependencies(kRects), (std::vector<std::string>{"fonts"}));
  EXPECT_TRUE(Assets::GetAllDependencies("Assets/none").empty());
  // The manifest unit and the dependency-manifest bundle were given back once read.
  Pump(2);
  EXPECT_EQ(Assets::LiveCount(), 0u);
  EXPECT_EQ(Bundles::LiveCount(), 0u);
}

TEST_F(ResourcesTest, InitializeFailures) {
  struct Case {
    const char* what;
    std::function<void(ResourcesTest&)> prepare;
    std::string error;
  };
  const Case cases[] = {
      {"no dependency manifest", [](ResourcesTest&) {}, "LoadFromFile failed."},
      {"manifest not a manifest",
       [](ResourcesTest& t) {
         BundleWriter w = LevelSet();
         t.WritePackage(w);
         auto bad = PackBundleArchive({{Utility::AssetsManifestAsset, "[1, 2]"}});
         // This has to come after WritePackage, which puts a good manifest bundle under the same
         // name. The archive itself is well formed and has the expected entry, but its JSON is an
         // array of numbers.
         ASSERT_TRUE(engine::WriteFileAtomically(t.PackageBundles() / "manifest", bad));
       },
       "manifest == null"},
  };
  for (const auto& c : cases) {
    // Both folders are cleared so that files from the previous case cannot satisfy this one. The
    // first case then writes nothing, which leaves no dependency manifest to find.
    std::filesystem::remove_all(PackageBundles());
    std::filesystem::remove_all(DownloadedBundles());
    std::filesystem::create_directories(DownloadedBundles());
    c.prepare(*this);
    std::string error = InitializeAssets();
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    Assets::Reset();
  }
}

TEST_F(ResourcesTest, SamePathSharesOneUnitUntilTheLastUnload) {
  WritePackage(LevelSet());
  ASSERT_EQ(InitializeAssets(), "");
  auto first = Assets::LoadAsync(kRects, AssetType::Object);
  // Asking for another kind does not make a second unit: the path alone decides, the count goes to
  // 2 and the kind of the first request is kept.
  auto second = Assets::LoadAsync(kRects, AssetType::Texture);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->RefCount(), 2);
  EXPECT_EQ(first->assetType, AssetType::Object);  // the first requested kind stays
  int fired = 0;
  first->completed.Add([&](IResInfo&) { ++fired; });
  ASSERT_TRUE(PumpUntil([&] { return fired > 0; }));
  EXPECT_EQ(TextOf(first), "[1]");
  // Pumping on after the first call gives a repeated completion the chance to show, so the count
  // of 1 proves that the event fires once.
  Pump(3);
  EXPECT_EQ(fired, 1);

  // The first Unload takes the count from 2 to 1, so the unit stays loaded. The second takes it to
  // 0, and the next pump drops the unit from the table and releases its object; the test's own
  // shared_ptr keeps just the emptied unit.
  Assets::Unload(first);
  Pump();
  EXPECT_EQ(Assets::Find(kRects), first);
  EXPECT_EQ(first->loadState, LoadState::Loaded);
  Assets::Unload(second);
  Pump();
  EXPECT_EQ(Assets::Find(kRects), nullptr);
  EXPECT_EQ(first->loadState, LoadState::Unload);
  EXPECT_FALSE(first->Obj());
  // The bundle and its dependency go once nothing reads from them.
  Pump(2);
  EXPECT_EQ(Bundles::LiveCount(), 0u);
}

TEST_F(ResourcesTest, DependenciesAreHeldWithTheirBundle) {
  WritePackage(LevelSet());
  ASSERT_EQ(InitializeAssets(), "");
  auto unit = Assets::LoadAsync(kRects, AssetType::Object);
  ASSERT_TRUE(PumpUntil([&] { return unit->IsDone(); }));
  // The test never asks for fonts; it is there because g1 depends on it. Bundles::Find wants the
  // folder and the name together, not the bare bundle name.
  auto location = Utility::PackageFolder() + "fonts";
  ASSERT_TRUE(Bundles::Find(location));
  EXPECT_TRUE(Bundles::Find(location)->archive());
  Assets::Unload(unit);
  Pump(3);
  EXPECT_EQ(Bundles::Find(location), nullptr);
}

TEST_F(ResourcesTest, DownloadedBundleWinsOverThePackageCopy) {
  WritePackage(LevelSet("[\"package\"]"));
  // The downloaded set is a full set of its own with the newer level file.
  ASSERT_TRUE(LevelSet("[\"downloaded\"]").Write(DownloadedBundles(), {"g1", "fonts", "data"}));
  ASSERT_EQ(InitializeAssets(), "");
  auto unit = Assets::LoadAsync(kRects, AssetType::Object);
  ASSERT_TRUE(PumpUntil([&] { return unit->IsDone(); }));
  EXPECT_EQ(TextOf(unit), "[\"downloaded\"]");

  // A bundle that is only in the package is still read from there.
  std::filesystem::remove(DownloadedBundles() / "data");
  auto table = Assets::LoadAsync(kTable, AssetType::Object);
  ASSERT_TRUE(PumpUntil([&] { return table->IsDone(); }));
  EXPECT_EQ(TextOf(table), "table");
  // The table reads the same in both sets, so the text cannot tell which copy was used; the
  // location can.
  EXPECT_TRUE(Bundles::Find(Utility::PackageFolder() + "data"));
}

TEST_F(ResourcesTest, TenQueuedReadsProgressThreeAtATime) {
  BundleWriter w;
  std::vector<std::string> paths;
  for (int i = 0; i < 10; ++i) {
    std::string path = "Assets/Resource/B" + std::to_string(i) + "/file.txt";
    w.AddAsset("b" + std::to_string(i), path, "content " + std::to_string(i));
    paths.push_back(path);
  }
  WritePackage(w);
  ASSERT_EQ(InitializeAssets(), "");
  std::vector<std::shared_ptr<Asset>> units;
  for (const auto& p : paths) units.push_back(Assets::LoadAsync(p, AssetType::Object));
  // LoadAsync only queues here: ten requests wait and none is being read until the first Pump.
  EXPECT_EQ(Bundles::QueuedCount(), 10u);
  EXPECT_EQ(Bundles::LoadingCount(), 0u);

  std::vector<std::size_t> started;  // reads started by each frame
  std::size_t queuedBefore = Bundles::QueuedCount();
  // The frame limit ends the loop if the queue stalls, and the comparison below then fails instead
  // of the test hanging.
  for (int frame = 0; frame < 20 && queuedBefore > 0; ++frame) {
    Pump();
    EXPECT_LE(Bundles::LoadingCount(), 3u);
    // Counts the starts by how far the queue shrank. It goes 10, 7, 4, 1, 0, which gives 3, 3, 3
    // and 1.
    started.push_back(queuedBefore - Bundles::QueuedCount());
    queuedBefore = Bundles::QueuedCount();
  }
  EXPECT_EQ(started, (std::vector<std::size_t>{3, 3, 3, 1}));
  ASSERT_TRUE(PumpUntil([&] {
    for (auto& u : units)
      if (!u->IsDone()) return false;
    return true;
  }));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(TextOf(units[static_cast<std::size_t>(i)]), "content " + std::to_string(i));
}

TEST_F(ResourcesTest, MissingCorruptAndMismatchedBundlesAreNotUsed) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& file)> damage;
    const char* logged;  // part of the log line saying why
  };
  // The damage is chosen to reach different checks. Keeping the size gets a file past the size
  // comparison, so the hash has to refuse it; one extra byte is caught by the size; and flipping a
  // single bit in the middle shows that even the smallest change is noticed.
  const Case cases[] = {
      {"missing", [](const std::filesystem::path& f) { std::filesystem::remove(f); }, "g1"},
      {"not a zip",
       [](const std::filesystem::path& f) {
         auto size = std::filesystem::file_size(f);
         ASSERT_TRUE(engine::WriteFileAtomically(f, std::string(size, 'z')));
       },
       "SHA-256"},
      {"longer", [](const std::filesystem::path& f) {
         ASSERT_TRUE(engine::WriteFileAtomically(f, engine::ReadFile(f).value() + "x"));
       }, "bytes, the manifest says"},
      {"same size, other bytes",
       [](const std::filesystem::path& f) {
         std::string bytes = engine::ReadFile(f).value();
         bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
         ASSERT_TRUE(engine::WriteFileAtomically(f, bytes));
       },
       "SHA-256"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(PackageBundles());
    WritePackage(LevelSet());
    // The damage comes after WritePackage, so the manifests still describe the intact g1.
    c.damage(PackageBundles() / "g1");
    ASSERT_EQ(InitializeAssets(), "") << c.what;
    engine::LogCapture log;
    auto unit = Assets::LoadAsync(kRects, AssetType::Object);
    ASSERT_TRUE(PumpUntil([&] { return unit->IsDone(); })) << c.what;
    // The unit reports the same error whatever the damage was; the reason is found in the log,
    // which is why the cases carry a log text.
    EXPECT_EQ(unit->Error(), Utility::PackageFolder() + "g1 LoadFromFile failed.") << c.what;
    EXPECT_EQ(unit->State(), ResInfoState::Error) << c.what;
    EXPECT_FALSE(unit->Obj()) << c.what;
    EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    // The other bundles of the set still load.
    auto table = Assets::LoadAsync(kTable, AssetType::Object);
    ASSERT_TRUE(PumpUntil([&] { return table->IsDone(); })) << c.what;
    EXPECT_EQ(TextOf(table), "table") << c.what;
    Assets::Reset();
  }
}

TEST_F(ResourcesTest, RefusedBundleNamesReadNothing) {
  WritePackage(LevelSet());
  ASSERT_EQ(InitializeAssets(), "");
  // A file outside the bundle folder that a climbing name would reach.
  ASSERT_TRUE(engine::WriteFileAtomically(PackageBundles().parent_path() / "outside", "secret"));
  // The names cover climbing out, both kinds of separator and an absolute path. a/b would stay
  // inside the folder and x..y is a plain file name, yet both are refused: the rule goes by the
  // characters, not by where the path would lead.
  for (const char* name : {"../outside", "..", "a/b", "a\\b", "/etc/passwd", "x..y"}) {
    engine::LogCapture log;
    EXPECT_EQ(Bundles::LoadAsync(name), nullptr) << name;
    EXPECT_TRUE(log.Contains("refused bundle name")) << name;
  }
  EXPECT_EQ(Bundles::LiveCount(), 0u);

  // A manifest naming such a bundle gives an asset that fails without reading it.
  BundleWriter w = LevelSet();
  auto manifest = w.BuildManifest();
  manifest.bundles.push_back("../outside");
  // An asset refers to its bundle by index, so the bundle has to be pushed first; its index is
  // then the last one. The path asked for below is dirs[0] plus this file name.
  manifest.assets.push_back(AssetData{0, static_cast<int>(manifest.bundles.size() - 1), 0, "evil.txt"});
  // A downloaded manifest with a dependency manifest that vouches for it.
  std::map<std::string, std::string> files;
  ASSERT_TRUE(w.Build(files));
  files["manifest"] = PackBundleArchive({{Utility::AssetsManifestAsset, manifest.ToJson()}});
  auto deps = DependencyManifest::Parse(BundleArchive::Open(files["Linux"])->Read(DependencyManifest::EntryName).value());
  std::vector<BundleInfo> infos = deps->bundles();
  // The rewritten manifest bundle has a new size and hash. Without these updates it would be
  // refused as a mismatch, and the test would not get as far as the bundle name.
  for (auto& info : infos)
    if (info.name == "manifest") {
      info.size = static_cast<std::int64_t>(files["manifest"].size());
      info.sha256 = Sha256Hex(files["manifest"]);
    }
  ASSERT_TRUE(engine::WriteFileAtomically(DownloadedBundles() / "manifest", files["manifest"]));
  ASSERT_TRUE(engine::WriteFileAtomically(DownloadedBundles() / "Linux",
                                          PackBundleArchive({{DependencyManifest::EntryName,
                                                              DependencyManifest(infos).ToJson()}})));
  // Initializing a second time, without a Reset, takes up the downloaded manifest in place of the
  // package one.
  ASSERT_EQ(InitializeAssets(), "");
  auto unit = Assets::LoadAsync(manifest.dirs[0] + "/evil.txt", AssetType::Object);
  ASSERT_TRUE(PumpUntil([&] { return unit->IsDone(); }));
  // An unlisted path would finish with an empty error, so this text shows that the entry was found
  // and that its bundle was refused.
  EXPECT_EQ(unit->Error(), "assetBundle == null");
  EXPECT_FALSE(unit->Obj());
}

TEST_F(ResourcesTest, UnlistedPathsAndEmptyPaths) {
  WritePackage(LevelSet());
  ASSERT_EQ(InitializeAssets(), "");
  // A path missing from the manifest still gives a unit, which is done at once with neither object
  // nor error. Callers therefore have to look at Obj(), as an empty Error() does not mean that
  // something was loaded.
  auto plain = Assets::LoadAsync("Assets/Resource/nowhere.txt", AssetType::Object);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->IsDone());
  EXPECT_FALSE(plain->Obj());
  EXPECT_EQ(plain->Error(), "");
  engine::LogCapture log;
  EXPECT_EQ(Assets::LoadAsync("", AssetType::Object), nullptr);
  EXPECT_TRUE(log.Contains("invalid path"));
}

// InitializeAssets is left out on purpose. A proper name is refused because the dependency
// manifest has not been read, and an empty name gets a message of its own.
TEST_F(ResourcesTest, BundlesNeedTheDependencyManifestFirst) {
  engine::LogCapture log;
  EXPECT_EQ(Bundles::LoadAsync("g1"), nullptr);
  EXPECT_TRUE(log.Contains("Bundles.Initialize()"));
  EXPECT_EQ(Bundles::LoadAsync(""), nullptr);
  EXPECT_TRUE(log.Contains("assetBundleName == null"));
}

TEST_F(ResourcesTest, CheckAssetExist) {
  WritePackage(LevelSet(), {"data"});  // g1 is listed but not shipped
  ASSERT_EQ(InitializeAssets(), "");
  struct Case {
    const char* path;
    bool exists;
  };
  for (const Case& c : {Case{"Assets/Resource/none.png", false}, Case{kPicture, false}, Case{kTable, true}}) {
    // The answer may take some frames to arrive; the optional keeps "not answered yet" apart from
    // an answer of false.
    std::optional<bool> answer;
    Assets::CheckAssetExist(c.path, [&](bool exists) { answer = exists; });
    ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); })) << c.path;
    EXPECT_EQ(*answer, c.exists) << c.path;
  }
  // Once the group is downloaded the same check answers true.
  ASSERT_TRUE(LevelSet().Write(DownloadedBundles(), {"g1", "fonts"}));
  std::optional<bool> answer;
  Assets::CheckAssetExist(kPicture, [&](bool exists) { answer = exists; });
  ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(*answer);
}

// A presence check of a world that is not downloaded yet expects to find no file: that is
// logged at info level, not as an error; a bundle file that is there but damaged still is one.
TEST_F(ResourcesTest, APresenceCheckLogsAMissingBundleAtInfoAndADamagedOneAsAnError) {
  struct Case {
    const char* what;
    bool damaged;
    engine::LogLevel level;
  };
  for (const Case& c : {Case{"not downloaded", false, engine::LogLevel::Info},
                        Case{"damaged", true, engine::LogLevel::Error}}) {
    std::filesystem::remove_all(PackageBundles());
    WritePackage(LevelSet(), {"data"});
    if (c.damaged) {
      ASSERT_TRUE(engine::WriteFileAtomically(PackageBundles() / "g1", "not a bundle"));
    }
    ASSERT_EQ(InitializeAssets(), "") << c.what;
    engine::LogCapture log;
    std::optional<bool> answer;
    Assets::CheckAssetExist(kPicture, [&](bool exists) { answer = exists; });
    ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); })) << c.what;
    EXPECT_FALSE(*answer) << c.what;
    // Comparing the whole list checks two things at once: the bundle is reported exactly once, and
    // at the expected level.
    std::vector<engine::LogLevel> levels;
    for (const auto& line : log.Lines())
      if (line.text.find("bundle g1 at") != std::string::npos) levels.push_back(line.level);
    EXPECT_EQ(levels, std::vector<engine::LogLevel>{c.level}) << c.what;
    Assets::Reset();
  }
}

TEST_F(ResourcesTest, PicturesDecodeToTheirSizeWithRowsFromTheTop) {
  BundleWriter w;
  w.AddAsset("pics", "Assets/Resource/P/a.png", restest::PngBytes(37, 21, 0, 128, 255));
  w.AddAsset("pics", "Assets/Resource/P/b.jpg", restest::JpegBytes(16, 24));
  // The bundle itself is intact, so this entry is read and fails only when it is decoded. The two
  // good pictures beside it must still load.
  w.AddAsset("pics", "Assets/Resource/P/bad.png", "not a picture");
  WritePackage(w);
  ASSERT_EQ(InitializeAssets(), "");
  auto png = Assets::LoadAsync("Assets/Resource/P/a.png", AssetType::Object);
  auto jpg = Assets::LoadAsync("Assets/Resource/P/b.jpg", AssetType::Object);
  auto bad = Assets::LoadAsync("Assets/Resource/P/bad.png", AssetType::Object);
  ASSERT_TRUE(PumpUntil([&] { return png->IsDone() && jpg->IsDone() && bad->IsDone(); }));
  auto a = png->Obj().As<engine::Texture>();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width, 37);
  EXPECT_EQ(a->height, 21);
  EXPECT_EQ(a->path, "Assets/Resource/P/a.png");
  ASSERT_TRUE(a->pixels);
  // Four bytes per pixel, in the order red, green, blue, alpha: 37 * 21 * 4 = 3108.
  ASSERT_EQ(a->pixels->size(), 37u * 21u * 4u);
  const auto& px = *a->pixels;
  // The first pixel is expected to be white and the last, at byte 3104, to have the colour given
  // to PngBytes. That difference is what shows which end of the picture comes first.
  EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{255, 255, 255, 255}));
  std::size_t last = px.size() - 4;
  EXPECT_EQ((std::vector<int>{px[last], px[last + 1], px[last + 2], px[last + 3]}),
            (std::vector<int>{0, 128, 255, 255}));
  EXPECT_EQ(png->Name(), "a");
  auto b = jpg->Obj().As<engine::Texture>();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->width, 16);
  EXPECT_EQ(b->height, 24);
  EXPECT_EQ(b->pixels->size(), 16u * 24u * 4u);
  EXPECT_FALSE(bad->Obj());
  EXPECT_NE(bad->Error().find("bad.png"), std::string::npos);
}

TEST_F(ResourcesTest, SynchronousLoadReadsAtOnce) {
  WritePackage(LevelSet());
  ASSERT_EQ(InitializeAssets(), "");
  // No frame is pumped between Load and the checks, so the unit must be complete when the call
  // returns.
  auto unit = Assets::Load(kRects, AssetType::Object);
  ASSERT_TRUE(unit);
  EXPECT_TRUE(unit->IsDone());
  EXPECT_EQ(TextOf(unit), "[1]");
  auto location = Utility::PackageFolder() + "g1";
  ASSERT_TRUE(Bundles::Find(location));
  std::filesystem::remove(PackageBundles() / "data");
  // A failed synchronous load still returns a unit, done and carrying the error, so a null check
  // alone does not detect it.
  auto missing = Assets::Load(kTable, AssetType::Object);
  EXPECT_TRUE(missing->IsDone());
  EXPECT_EQ(missing->Error(), Utility::PackageFolder() + "data LoadFromFile failed.");
}

}  // namespace

namespace {

using restest::ResourcesTest;

TEST_F(ResourcesTest, ScenesComeFromTheirBundle) {
  BundleWriter w;
  w.AddAsset("scenes", "Assets/Resource/Scenes/Level.scene",
             R"({"roots": [{"name": "Board"}, {"name": "Hud", "children": [{"name": "Timer"}]}]})");
  WritePackage(w);
  ASSERT_EQ(InitializeAssets(), "");
  auto unit = Assets::LoadScene("Assets/Resource/Scenes/Level.scene", true, false);
  ASSERT_TRUE(unit);
  ASSERT_TRUE(PumpUntil([&] { return unit->IsDone(); }));
  EXPECT_EQ(unit->Error(), "");
  // The scene goes by its file name without folder or extension, while Assets finds and unloads it
  // by the full path.
  engine::Scene* scene = engine::SceneManager::GetSceneByName("Level");
  ASSERT_TRUE(scene);
  ASSERT_TRUE(scene->FindRoot("Hud"));
  EXPECT_TRUE(scene->FindRoot("Hud")->Find("Timer"));
  EXPECT_TRUE(scene->FindRoot("Board"));
  Assets::UnloadScene("Assets/Resource/Scenes/Level.scene");
  Pump(3);
  EXPECT_EQ(Assets::Find("Assets/Resource/Scenes/Level.scene"), nullptr);
  EXPECT_EQ(Bundles::LiveCount(), 0u);
}

TEST_F(ResourcesTest, AThrowingHandlerDoesNotStopTheDriver) {
  WritePackage(LevelSet());
  ASSERT_EQ(InitializeAssets(), "");
  auto rects = Assets::LoadAsync(kRects, AssetType::Object);
  auto table = Assets::LoadAsync(kTable, AssetType::Object);
  int later = 0;
  // The throwing handler is added first on purpose: the second one on the same unit must still
  // run, and so must the completion of the other unit. The exception ends up in the log.
  rects->completed.Add([](IResInfo&) { throw std::runtime_error("handler failed"); });
  rects->completed.Add([&](IResInfo&) { ++later; });
  bool tableDone = false;
  table->WhenCompleted([&](Asset&) { tableDone = true; });
  engine::LogCapture log;
  ASSERT_TRUE(PumpUntil([&] { return tableDone && rects->completedFired(); }));
  EXPECT_TRUE(log.Contains("handler failed"));
  EXPECT_EQ(later, 1);
}

// A step sequence waits for a unit like for any other condition.
engine::Sequence WaitFor(std::shared_ptr<Asset> unit, std::string* seen) {
  co_await engine::WaitUntil(unit->Done());
  *seen = TextOf(unit);
}

TEST_F(ResourcesTest, SequencesWaitForUnits) {
  WritePackage(LevelSet());
  ASSERT_EQ(InitializeAssets(), "");
  std::string seen;
  engine::Sequences::Start(engine::AppOwner(), WaitFor(Assets::LoadAsync(kRects, AssetType::Object), &seen));
  ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(seen, "[1]");
}

}  // namespace
