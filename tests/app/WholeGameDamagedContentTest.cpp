// The whole game on a damaged package or a damaged download: the launch never waits for
// ever. What the package cannot supply ends in the resource-error dialog (retry / quit) on
// the launcher within a few seconds; a bad downloaded bundle falls back to the package's
// copy, is removed, and the game starts as usual.

#include <filesystem>

#include "fixtures/WholeGame.h"
#include "launch/GameLaunch.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "resources/AssetsHelper.h"

namespace wholegame {
namespace {

namespace fs = std::filesystem;

// The whole game started on a copy of the generated package, damaged by the test first.
class WholeGameDamagedContentTest : public WholeGameTest {
protected:
  void SetUp() override { testsupport::HostTest::SetUp(); }

  fs::path Package() const { return DataDir() / "package"; }
  fs::path PackageBundles() const { return Package() / "AssetBundles" / "Linux"; }
  fs::path DownloadedBundles() const { return GameDataDir() / "AssetBundles" / "Linux"; }

  void CopyPackage() {
    fs::copy(testsupport::ContentPackagePath(), Package(), fs::copy_options::recursive);
  }

  // `beforeStart` runs once the folders and settings are in place.
  void Boot(const std::function<void()>& beforeStart = {}) {
    engine::Device::SetScreenSize(1080, 1920);
    app::BootConfig config;
    config.dataDir = GameDataDir();
    config.packageDir = Package();
    app::ConfigureGame(config);
    engine::TtfTextMeasurer::Install();
    app::RegisterGame();
    if (beforeStart) beforeStart();
    state = std::make_unique<app::GameState>();
    app::StartGame();
  }

  // Plays script steps against the game (no quit step), at most `maxFrames` frames.
  void Play(const std::string& steps, int maxFrames = 60) {
    app::ScriptRunner runner(app::ParseScript(steps), *state, kFrame, DataDir());
    for (int i = 0; i < maxFrames && runner.Tick(); ++i) app::StepHeadlessFrame(kFrame);
    EXPECT_EQ(runner.error(), "");
  }

  static bool ShowsResourceError(const nlohmann::json& s) {
    return s["dialog"].is_object() && s["dialog"]["title"] == GameLaunch::RESOURCE_ERROR_TITLE &&
           HasContext(s, "DialogContext");
  }

  // Steps until the resource-error dialog is up; the seconds of game time it took.
  double SecondsUntilTheDialog(double maxSeconds = 60) {
    double t = 0;
    EXPECT_TRUE(StepUntil(
        [&](const nlohmann::json& s) {
          if (ShowsResourceError(s)) return true;
          t += kFrame;
          return false;
        },
        maxSeconds))
        << "no resource-error dialog; the game is at " << Dump().dump(2);
    return t;
  }
};

void Truncate(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }
void Garbage(const fs::path& file, std::size_t bytes) {
  ASSERT_TRUE(engine::WriteFileAtomically(file, std::string(bytes, '\x5a')));
}

TEST_F(WholeGameDamagedContentTest, ADamagedPackageEndsInTheResourceErrorDialogWithinSeconds) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& bundles)> damage;
    const char* names;  // what the dialog's body names
  };
  const Case cases[] = {
      {"manifest of random bytes", [](const fs::path& b) { Garbage(b / "manifest", 1604); }, "游戏资源"},
      {"7 garbage bytes as the platform manifest", [](const fs::path& b) { Garbage(b / "Linux", 7); }, "游戏资源"},
      {"data bundle removed", [](const fs::path& b) { fs::remove(b / "data"); }, "配置表"},
      {"data bundle cut", [](const fs::path& b) { Truncate(b / "data"); }, "配置表"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Package());
    fs::remove_all(GameDataDir());
    CopyPackage();
    c.damage(PackageBundles());
    Boot();
    const double seconds = SecondsUntilTheDialog();
    const nlohmann::json s = Dump();
    EXPECT_LT(seconds, 10) << "the dialog came late";
    EXPECT_EQ(s["scene"], "Loading");
    EXPECT_FALSE(s["launch"]["isInit"].get<bool>()) << "the game was not entered without its content";
    EXPECT_NE(s["dialog"]["content"].get<std::string>().find(c.names), std::string::npos) << s["dialog"].dump();
    EXPECT_EQ(s["dialog"]["okText"], GameLaunch::RETRY_TEXT);
    EXPECT_EQ(s["dialog"]["centerText"], GameLaunch::QUIT_TEXT);
    // Still there, unchanged, a long while later: the player decides.
    Advance(120);
    EXPECT_TRUE(ShowsResourceError(Dump()));
    state.reset();
    engine::ResetHost();
    engine::Device::Reset();
  }
}

TEST_F(WholeGameDamagedContentTest, RetryRunsTheFailedStepAgain) {
  CopyPackage();
  const std::string data = engine::ReadFile(PackageBundles() / "data").value();
  Truncate(PackageBundles() / "data");
  Boot();
  SecondsUntilTheDialog();

  // The package is mended behind the dialog; retry goes on into the game.
  ASSERT_TRUE(engine::WriteFileAtomically(PackageBundles() / "data", data));
  Play("wait 1\ntapnode BtnOk\nframes 2\n");
  EXPECT_FALSE(HasContext(Dump(), "DialogContext"));
  ReachPlay();
  EXPECT_FALSE(engine::FrameLoop::QuitRequested());
}

TEST_F(WholeGameDamagedContentTest, QuitFromTheDialogQuitsTheGame) {
  CopyPackage();
  Garbage(PackageBundles() / "Linux", 7);
  Boot();
  SecondsUntilTheDialog();
  ASSERT_TRUE(state->NodeCentre("BtnCenter").has_value());
  Play("wait 1\ntapnode BtnCenter\nframes 3\n");
  EXPECT_TRUE(engine::FrameLoop::QuitRequested());
}

TEST_F(WholeGameDamagedContentTest, ABadDownloadedBundleFallsBackToThePackageCopyAndIsRemoved) {
  CopyPackage();
  // A download brought a data bundle that is cut short and a platform manifest of garbage.
  fs::create_directories(DownloadedBundles());
  fs::copy_file(PackageBundles() / "data", DownloadedBundles() / "data");
  Truncate(DownloadedBundles() / "data");
  Garbage(DownloadedBundles() / "Linux", 7);
  // The content version is stored, so the start-up clean-up leaves the download alone and
  // the bundle loader meets it.
  Boot([] { AssetsHelper::SaveAssetVersion(); });
  engine::LogCapture log;
  ReachPlay();
  EXPECT_TRUE(log.Contains("the downloaded copy of bundle data does not check out"));
  EXPECT_TRUE(log.Contains("the downloaded copy of bundle Linux does not check out"));
  EXPECT_FALSE(fs::exists(DownloadedBundles() / "data"));
  EXPECT_FALSE(fs::exists(DownloadedBundles() / "Linux"));
}

}  // namespace
}  // namespace wholegame
