// Load types, paths and the small helpers of the resource layer.

#include <gtest/gtest.h>

#include <filesystem>

#include "ResourceTestSupport.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"
#include "platform/scene/Node.h"
#include "resources/AssemblyHelper.h"
#include "resources/AssetsHelper.h"
#include "resources/FileHelper.h"
#include "resources/FileUtils.h"
#include "resources/JsonHelper.h"
#include "resources/LoadType.h"
#include "resources/Res.h"
#include "resources/Utility.h"

namespace {

using restest::ResourcesTest;

TEST(LoadTypeTest, Suffixes) {
  const std::pair<LoadType, const char*> cases[] = {
      {LoadType::NONE, ""},           {LoadType::PREFAB, ".prefab"},      {LoadType::JPG, ".jpg"},
      {LoadType::JPEG, ".jpeg"},      {LoadType::PNG, ".png"},            {LoadType::AUDIO_CLIP_OGG, ".ogg"},
      {LoadType::AUDIO_CLIP_WAV, ".wav"}, {LoadType::AUDIO_CLIP_MP3, ".mp3"}, {LoadType::ANIMATION_CLIP, ".anim"},
      {LoadType::SCENE, ".scene"},    {LoadType::TXT_BYTES, ".bytes"},    {LoadType::TXT_JSON, ".json"},
      {LoadType::TXT, ".txt"},        {LoadType::ASSET, ".asset"},
  };
  for (const auto& [type, suffix] : cases) EXPECT_EQ(GetSuffix(type), suffix) << LoadTypeName(type);
  // The number itself is pinned as well as the suffix, so inserting an enumerator ahead of ASSET
  // fails here even when every suffix still matches.
  EXPECT_EQ(static_cast<int>(LoadType::ASSET), 13);
}

TEST(FileUtilsTest, FileSizeTexts) {
  // Sizes sit on both sides of each power of 1024, where the unit changes. Plain bytes print as an
  // integer, larger units with two decimals: 1536 / 1024 gives 1.50K. The unit is picked before
  // rounding, so 1048575 stays in K and its 1023.999 rounds up to 1024.00K rather than becoming
  // 1.00M.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0B"},
      {1023, "1023B"},
      {1024, "1.00K"},
      {1536, "1.50K"},
      {1048575, "1024.00K"},
      {1048576, "1.00M"},
      {1073741824, "1.00G"},
      {1099511627775LL, "1024.00G"},
      {1099511627776LL, "1.00T"},
  };
  for (const auto& [size, text] : cases) EXPECT_EQ(FileUtils::GetFileSize(size), text) << size;
}

TEST_F(ResourcesTest, PathsOfTheLoader) {
  // Both values end up as segments of the download URL checked below, the version with a "v" put
  // in front.
  engine::Settings::SetValues({{"appVersion", "1.2.3"}, {"packageId", "com.example.lumora"}});
  Utility::dataPath = "/pkg";
  EXPECT_EQ(Utility::PackageFolder(), "/pkg/AssetBundles/Linux/");
  EXPECT_EQ(Utility::GetWebUrlFromDataPath("versions.txt"), "/pkg/AssetBundles/Linux/versions.txt");
  // The trailing slash is added by hand because the joined path has none, while updatePath() must
  // end in one for file names to be appended directly.
  auto update = (engine::Paths::PersistentDataPath() / "AssetBundles" / "Linux").generic_string() + "/";
  EXPECT_EQ(Utility::updatePath(), update);
  EXPECT_EQ(Utility::GetRelativePath4Update("g1"), update + "g1");
  Utility::downloadURL = "http://cdn.example/content";
  EXPECT_EQ(Utility::GetDownloadURL("versions.txt"),
            "http://cdn.example/content/Linux/com.example.lumora/v1.2.3/versions.txt");
  // A second argument replaces downloadURL for this call. This base ends in a slash and the
  // earlier one does not, yet both results have a single slash before the platform.
  EXPECT_EQ(Utility::GetDownloadURL("g1", "http://other/"), "http://other/Linux/com.example.lumora/v1.2.3/g1");
  // The delegate takes effect on the next call, so PackageFolder() must not keep a platform name
  // from its earlier use.
  Utility::getPlatformDelegate = [] { return std::string("Android"); };
  EXPECT_EQ(Utility::PackageFolder(), "/pkg/AssetBundles/Android/");
}

TEST_F(ResourcesTest, FreshInstallClearsDownloadsOnceThenStoresTheVersion) {
  engine::Settings::SetValues({{"appVersion", "2.0"}});
  auto folder = engine::Paths::PersistentDataPath() / "AssetBundles";
  // One file lies in a platform subfolder and one directly in the folder, so clearing has to reach
  // both levels.
  ASSERT_TRUE(engine::WriteFileAtomically(folder / "Linux" / "g1", "old"));
  ASSERT_TRUE(engine::WriteFileAtomically(folder / "download.txt", "x=1"));
  // No version has been saved by this test yet, which counts as expired. Saving comes last, since
  // the stored version is what makes IsExpire() return false.
  ASSERT_TRUE(AssetsHelper::IsExpire());
  AssetsHelper::ClearLocalAssets();
  AssetsHelper::SaveAssetVersion();
  EXPECT_TRUE(std::filesystem::exists(folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_EQ(engine::PlayerPrefs::GetString(AssetsHelper::KEY_ASSETS_VERSION), "2.0");
  EXPECT_FALSE(AssetsHelper::IsExpire());
  // Only the app version changes here; the stored value is still 2.0, and the mismatch with 2.1 is
  // enough to expire the downloads again.
  engine::Settings::SetValues({{"appVersion", "2.1"}});
  EXPECT_TRUE(AssetsHelper::IsExpire());
}

TEST_F(ResourcesTest, DeleteFilesInPathKeepsTheFolder) {
  auto root = DataDir() / "del";
  ASSERT_TRUE(engine::WriteFileAtomically(root / "a.txt", "a"));
  ASSERT_TRUE(engine::WriteFileAtomically(root / "sub" / "deep" / "b.txt", "b"));
  // The copy has to be made before the source is emptied. The file two folders down shows that
  // CopyDirectory recurses.
  ASSERT_TRUE(FileUtils::CopyDirectory(root, DataDir() / "copy"));
  // A failed read becomes an empty string, so it shows up as a mismatch instead of an exception.
  EXPECT_EQ(engine::ReadFile(DataDir() / "copy" / "sub" / "deep" / "b.txt").value_or(""), "b");
  FileUtils::DeleteFilesInPath(root);
  EXPECT_TRUE(std::filesystem::is_directory(root));
  EXPECT_TRUE(std::filesystem::is_empty(root));
}

TEST_F(ResourcesTest, FileHelperWritesCreateTheFolder) {
  // Nothing here creates the "deep" folder, so the write succeeds only if WriteAllText makes the
  // missing parents.
  auto file = FileHelper::CachePath() / "deep" / "x.json";
  ASSERT_TRUE(FileHelper::WriteAllText(file, "{\"a\": 3}"));
  EXPECT_EQ(FileHelper::readAllText(file), "{\"a\": 3}");
  // The name is relative to CachePath(), so this reads the same file that was written through the
  // full path above.
  auto read = FileHelper::GetJsonDataFromCaches<std::map<std::string, int>>("deep/x.json");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->at("a"), 3);
  using Table = std::map<std::string, int>;
  // The alias is needed because the preprocessor would split the macro argument at the comma
  // inside the map's template arguments.
  EXPECT_FALSE(FileHelper::GetJsonDataFromCaches<Table>("none.json"));
  FileHelper::DeleteAllCacheFiles();
  // Reading a deleted file gives an empty string, not an error.
  EXPECT_EQ(FileHelper::readAllText(file), "");
}

struct Point {
  int x = 0;
  int y = 0;
};
// The JSON library finds this overload by argument-dependent lookup, so it must stay in the
// namespace of Point. at() throws when a key is absent, so incomplete JSON does not quietly turn
// into zeros.
void from_json(const nlohmann::json& j, Point& p) {
  p.x = j.at("x").get<int>();
  p.y = j.at("y").get<int>();
}
void to_json(nlohmann::json& j, const Point& p) { j = {{"x", p.x}, {"y", p.y}}; }

TEST(JsonHelperTest, SameTextAndTypeShareOneObject) {
  auto a = JsonHelper::DeserializeObject<Point>(R"({"x": 1, "y": 2})");
  auto b = JsonHelper::DeserializeObject<Point>(R"({"x": 1, "y": 2})");
  auto c = JsonHelper::DeserializeObject<Point>(R"({"x": 1, "y": 3})");
  ASSERT_TRUE(a && c);
  // The handles are compared, not the values: Point has no operator==, so equality here means one
  // shared object.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(c->y, 3);
  // The same text read as another type must give its own object, so the cache has to tell entries
  // apart by type as well as by text.
  auto asMap = JsonHelper::DeserializeObject<std::map<std::string, int>>(R"({"x": 1, "y": 2})");
  ASSERT_TRUE(asMap);
  EXPECT_EQ(asMap->at("y"), 2);
  // A cached entry reports a time of zero or more; a negative result means there is no entry,
  // which the eviction test relies on.
  EXPECT_GE(JsonHelper::LastUseTime<Point>(R"({"x": 1, "y": 2})"), 0);
  // Malformed text gives null instead of letting the parser's exception out.
  EXPECT_EQ(JsonHelper::DeserializeObject<Point>("not json"), nullptr);
  EXPECT_EQ(JsonHelper::SerializeObject(Point{4, 5}), R"({"x":4,"y":5})");
}

TEST(JsonHelperTest, TheCacheKeepsTheMostRecentlyUsedEntriesUpToItsCapacity) {
  auto text = [](int i) { return R"({"x": )" + std::to_string(i) + R"(, "y": 0})"; };
  auto first = JsonHelper::DeserializeObject<Point>(text(0));
  // Together with text(0) this asks for capacity + 40 distinct texts, so at least 40 entries must
  // be evicted. With a capacity of 100, i would run from 1 to 139. Asking for text(0) again each
  // round leaves text(1) as the least recently used entry.
  for (int i = 1; i < static_cast<int>(JsonHelper::CacheCapacity) + 40; ++i) {
    JsonHelper::DeserializeObject<Point>(text(i));
    JsonHelper::DeserializeObject<Point>(text(0));  // kept in use
  }
  EXPECT_LE(JsonHelper::CacheSize(), JsonHelper::CacheCapacity);
  // Holding first keeps its address from being reused, so an equal handle proves that the entry
  // was never evicted and parsed again.
  EXPECT_EQ(JsonHelper::DeserializeObject<Point>(text(0)), first);
  // LastUseTime is used for this check because DeserializeObject would put the missing entry back.
  EXPECT_LT(JsonHelper::LastUseTime<Point>(text(1)), 0);  // the oldest went
  EXPECT_EQ(first->x, 0);  // a holder keeps its object either way
}

// The virtual destructor lets objects created by name be destroyed through this base.
struct Speaker {
  virtual ~Speaker() = default;
  virtual std::string Say() const = 0;
};
struct Chinese : Speaker {
  std::string Say() const override { return "你好"; }
};
struct English : Speaker {
  std::string Say() const override { return "hello"; }
};

TEST(AssemblyHelperTest, ClassesByName) {
  // Lookup goes by the string given here, which need not match the C++ class name.
  AssemblyHelper::Register<Speaker, Chinese>("ChineseText");
  AssemblyHelper::Register<Speaker, English>("EnglishText");
  auto zh = AssemblyHelper::Create<Speaker>("ChineseText");
  ASSERT_TRUE(zh);
  EXPECT_EQ(zh->Say(), "你好");
  // A qualified name still finds the class registered under its last segment, "EnglishText".
  EXPECT_EQ(AssemblyHelper::Create<Speaker>("Game.Locale.EnglishText")->Say(), "hello");
  EXPECT_EQ(AssemblyHelper::Create<Speaker>("FrenchText"), nullptr);
  EXPECT_EQ(AssemblyHelper::Create<Point>("ChineseText"), nullptr);  // not registered as that base
  ASSERT_TRUE(AssemblyHelper::GetType("ChineseText"));
  EXPECT_EQ(AssemblyHelper::GetType("ChineseText")->name, "ChineseText");
  EXPECT_EQ(AssemblyHelper::GetType("Nothing"), nullptr);
  // An unknown name gives null, but an empty one throws. FAIL() is reached only if nothing was
  // thrown.
  try {
    AssemblyHelper::Create<Speaker>("");
    FAIL() << "an empty name must raise";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Type name is invalid.");
  }
}

TEST_F(ResourcesTest, ResIsRefusedOnceTheAppQuits) {
  // While the app is running, the first access yields an instance with a node named "Res" in the
  // scene.
  EXPECT_NO_THROW(Res::Instance());
  EXPECT_TRUE(Res::Instance().node());
  EXPECT_EQ(Res::Instance().node()->name(), "Res");
  engine::ResetHost();  // the object is gone with the scene
  // The request alone is not the whole quit sequence; the handlers are run too before access is
  // expected to throw.
  engine::FrameLoop::RequestQuit();
  engine::FrameLoop::RunQuitHandlers();
  try {
    Res::Instance();
    FAIL() << "expected a refusal";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "res is Non-runtime is not supported.");
  }
}

}  // namespace
