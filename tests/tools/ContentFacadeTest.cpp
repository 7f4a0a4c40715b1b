// A generated content set, loaded the way the game loads it: the package folder set to the
// generated package, the resource manager started, the table read by PeskelConfig, each
// level's rectangles through LoadRects and its pictures as textures through the level's
// group loader.

#include <gtest/gtest.h>

#include <memory>

#include "PairChecks.h"
#include "TestHost.h"
#include "config/PeskelConfig.h"
#include "platform/core/WorkerPool.h"
#include "levelgen/Pipeline.h"
#include "platform/device/Device.h"
#include "platform/io/Paths.h"
#include "platform/render/Sprite.h"
#include "resources/Loader.h"
#include "resources/Res.h"
#include "resources/ResMgr.h"

namespace {

using namespace levelgen;

class ContentFacadeTest : public testsupport::HostTest {
protected:
  // Steps frames until `ready` holds; between frames, waits for the bundle reads and picture
  // decoding running on the worker pool, however long they take on this machine.
  bool RunUntil(const std::function<bool()>& ready, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !ready(); ++i) {
      Frames(1);
      engine::WorkerPool::WaitIdle();
    }
    return ready();
  }

  // The texture's RGBA8 pixels as a picture.
  static std::optional<Picture> ToPicture(const engine::Texture& t) {
    if (!t.pixels || t.pixels->size() != std::size_t(t.width) * t.height * 4) return std::nullopt;
    Picture p(t.width, t.height);
    const std::uint8_t* px = t.pixels->data();
    for (int i = 0; i < t.width * t.height; ++i) {
      p.Data()[i] = (std::uint32_t(px[4 * i]) << 16) | (std::uint32_t(px[4 * i + 1]) << 8) | px[4 * i + 2];
    }
    return p;
  }

  std::shared_ptr<engine::Texture> LoadPicture(const std::string& group, const std::string& path) {
    std::shared_ptr<engine::Texture> texture;
    bool done = false;
    Res::GetLoading(group)->LoadAsync<engine::Texture>(path, nullptr, [&](std::shared_ptr<engine::Texture> t) {
      texture = std::move(t);
      done = true;
    });
    RunUntil([&] { return done; });
    return texture;
  }

  testsupport::TempDir content_;
};

TEST_F(ContentFacadeTest, EveryPackagedLevelLoadsWithDifferencesWhereItsRectanglesSay) {
  BuildOptions options;
  options.out = content_.path();
  options.content = nlohmann::json::parse(R"({
    "seed": 3, "groupSize": 3,
    "worlds": [{"theme": "sea", "levels": 3, "nameKey": "W1"}, {"theme": "city", "levels": 1, "nameKey": "W2"}],
    "curve": [{"level": 1, "differences": 4, "gameTime": 90, "errRmTime": 3}]
  })");
  options.lang = nlohmann::ordered_json::parse(R"({"ENGLISH": {"W1": "Sea", "W2": "City"}})");
  options.platform = engine::Device::PlatformName();
  options.appId = "com.example.test";
  options.appVersion = "1.0";
  BuildContent(options);

  engine::Paths::SetPackagePath(content_.path() / "package");
  bool started = false, failed = false;
  Res::Mgr().Init([&] { started = true; }, [&](const std::string&) { failed = true; });
  ASSERT_TRUE(RunUntil([&] { return started || failed; }));
  ASSERT_TRUE(started);
  PeskelConfig::GetSingleton().Init(nullptr);
  ASSERT_TRUE(RunUntil([] { return PeskelConfig::GetSingleton().isLoaded(); }));
  peskel::GameConfigAll* table = PeskelConfig::getConfig();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->levels().size(), 4u);

  int checked = 0;
  for (peskel::GameConfigLevel& level : table->levels()) {
    if (!level.isInPackage()) continue;  // the second world comes from the server
    SCOPED_TRACE("level " + std::to_string(level.uId()));
    bool delivered = false;
    std::vector<peskel::ConfigRect> rects;
    level.LoadRects(ResUser(), [&](const std::vector<peskel::ConfigRect>& r) {
      rects = r;
      delivered = true;
    });
    ASSERT_TRUE(RunUntil([&] { return delivered; }));
    EXPECT_EQ(int(rects.size()), level.successCnt());
    const auto first = LoadPicture(level.groupName(), level.Get1ImgPath() + ".png");
    const auto second = LoadPicture(level.groupName(), level.Get2ImgPath() + ".png");
    ASSERT_TRUE(first && second);
    const auto a = ToPicture(*first), b = ToPicture(*second);
    ASSERT_TRUE(a && b);
    const std::vector<std::string> problems = toolstest::PairProblems(*a, *b, rects);
    EXPECT_TRUE(problems.empty()) << problems.front();
    ++checked;
  }
  EXPECT_EQ(checked, 3);
}

}  // namespace
