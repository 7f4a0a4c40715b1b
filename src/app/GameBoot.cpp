#include "app/GameBoot.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "analytics/RemoteHelper.h"
#include "audio/AudioComponents.h"
#include "cash/RedPacketManager.h"
#include "launch/LaunchComponents.h"
#include "launch/scenes/GameUIHooks.h"
#include "launch/scenes/LoadingGameView.h"
#include "launch/scenes/SceneMgr.h"
#include "locale/LocalizedText.h"
#include "menus/HomeStartButton.h"
#include "platform/Engine.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/WorkerPool.h"
#include "platform/io/Paths.h"
#include "platform/io/Settings.h"
#include "platform/render/SpriteCatalogFile.h"
#include "platform/scene/SceneManager.h"
#include "play/GameMgr.h"
#include "play/DownloadContext.h"
#include "play/PlayScene.h"
#include "resources/Res.h"
#include "resources/ResMgr.h"
#include "resources/UpdateControl.h"
#include "service/TavikSDK.h"
#include "ui/DialogViews.h"
#include "ui/UIComponents.h"

namespace app {

std::filesystem::path DefaultPackagePath() { return LUMORA_CONTENT_PACKAGE_DIR; }

void ConfigureGame(const BootConfig& config) {
  if (config.dataDir) engine::Paths::SetPersistentDataPath(*config.dataDir);
  engine::Paths::SetPackagePath(config.packageDir ? *config.packageDir : DefaultPackagePath());
  engine::Settings::SetFile(config.settingsFile ? *config.settingsFile
                                                : engine::Paths::PackagePath() / "settings.json");
  if (config.clockMs) engine::Clock::SetUtcMilliseconds(*config.clockMs);
}

void RegisterGame() {
  engine::RegisterBuiltInComponents();
  RegisterUIComponents();
  RegisterDialogViews();
  RegisterAudioComponents();
  RegisterLocaleComponents();
  RegisterSceneViews();
  Games::Lumora::RegisterPlayScene();  // the play scene's components and the game screens
  RegisterLaunchComponents();
  RegisterHomeStartButton();
  engine::SpriteCatalogFile::Install("ui");
  GameUIHooks::Install();
  Res::Mgr().SetUpdateControl(std::make_unique<UpdateControl>());
  // A fetched remote settings file starts the service account, then the cash rewards.
  RemoteHelper::SetServiceStarter([](bool isEnableRP) {
    TavikSDK::inst().Init(isEnableRP);
    RedPacketManager::GetSingleton().Init();
  });
  DownloadContext::Install();  // the download dialog of on-demand picture groups
  GameMgr::Instance();  // installs the flow's hooks into the scene manager
}

void StepHeadlessFrame(double seconds) {
  // The frame loop moves the manual wall clock on by whole milliseconds a frame, which at
  // 30 fps loses a third of a millisecond every frame (33 ms, not 33.3). What a frame lost
  // is owed and paid in whole milliseconds, so the clock stays within half a millisecond of
  // frames x delta however long the run. A clock that was set or moved between frames (a
  // test, a script's "clock" step) starts the account afresh.
  static double owedMs = 0;
  static std::optional<std::int64_t> leftAt;
  engine::WorkerPool::WaitIdle();
  const bool manual = engine::Clock::IsManual();
  const std::int64_t before = engine::Clock::UtcNowMilliseconds();
  if (leftAt != before) owedMs = 0;
  engine::FrameLoop::StepFrame(seconds);
  leftAt.reset();
  if (!manual || !engine::Clock::IsManual()) return;
  const double lost = seconds * 1000.0 - static_cast<double>(engine::Clock::UtcNowMilliseconds() - before);
  if (std::abs(lost) >= 1.0) return;  // moved inside the frame: not a rounding
  owedMs += lost;
  if (const double whole = std::round(owedMs); whole != 0) {
    engine::Clock::AdvanceMilliseconds(static_cast<std::int64_t>(whole));
    owedMs -= whole;
  }
  leftAt = engine::Clock::UtcNowMilliseconds();
}

void StartGame() { engine::SceneManager::LoadScene(SceneMgr::LAUNCHER_SCENE); }

}  // namespace app
