/*
 * Prepares the engine and the game's registrations, then loads the first scene. ConfigureGame sets
 * paths, settings file and clock; RegisterGame adds component types and installs hooks, some of
 * which are callbacks that do their work only when called later. StartGame relies on both, and
 * headless callers then advance the game with StepHeadlessFrame.
 */
#include "app/GameBoot.h"

#include "ads/AdsRegistration.h"
#include "analytics/RemoteHelper.h"
#include "app/DesktopHelp.h"
#include "battle/BattleRegistration.h"
#include "audio/AudioComponents.h"
#include "cash/CashRegistration.h"
#include "cash/RedPacketManager.h"
#include "daily/DailyRegistration.h"
#include "launch/LaunchComponents.h"
#include "launch/scenes/GameUIHooks.h"
#include "launch/scenes/LoadingGameView.h"
#include "launch/scenes/SceneMgr.h"
#include "locale/LocalizedText.h"
#include "menus/MenusRegistration.h"
#include "platform/Engine.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/WorkerPool.h"
#include "platform/io/Paths.h"
#include "platform/io/Settings.h"
#include "platform/native/MopubPlugin.h"
#include "platform/render/SpriteCatalogFile.h"
#include "platform/scene/SceneManager.h"
#include "play/GameMgr.h"
#include "play/DownloadContext.h"
#include "play/PlayScene.h"
#include "resources/Res.h"
#include "resources/ResMgr.h"
#include "resources/UpdateControl.h"
#include "service/ServiceRegistration.h"
#include "service/TavikSDK.h"
#include "ui/DialogViews.h"
#include "ui/UIComponents.h"

namespace app {

std::filesystem::path DefaultPackagePath() { return LUMORA_CONTENT_PACKAGE_DIR; }

// An empty dataDir or clockMs leaves the engine's current value alone, while packageDir and
// settingsFile fall back to a default.
void ConfigureGame(const BootConfig& config) {
  if (config.dataDir) engine::Paths::SetPersistentDataPath(*config.dataDir);
  // Must come before the settings file, whose default is built from PackagePath(): with package
  // folder /p it becomes /p/settings.json.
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
  RegisterMenus();
  RegisterAds();
  RegisterService();
  RegisterCash();
  RegisterDaily();
  RegisterBattle();
  DesktopHelp::Register();
  engine::SpriteCatalogFile::Install("ui");
  GameUIHooks::Install();
  Res::Mgr().SetUpdateControl(std::make_unique<UpdateControl>());
  // A fetched remote settings file starts the service account, then the cash rewards.
  // The device record's advertising id is the native plugin's device id.
  TavikSDK::SetDeviceIdProvider([] {
    return engine::native::helper::Helper::GetDeviceId(engine::native::Activity::Current());
  });
  // Installed now, run later. The service account is initialised before the cash rewards, and only
  // the former receives the flag.
  RemoteHelper::SetServiceStarter([](bool isEnableRP) {
    TavikSDK::inst().Init(isEnableRP);
    RedPacketManager::GetSingleton().Init();
  });
  DownloadContext::Install();  // the download dialog of on-demand picture groups
  GameMgr::Instance();  // installs the flow's hooks into the scene manager
}

// The wait covers work queued before this call. What this frame itself hands to the workers is
// waited for at the start of the next call.
void StepHeadlessFrame(double seconds) {
  engine::WorkerPool::WaitIdle();
  engine::FrameLoop::StepFrame(seconds);
}

void StartGame() { engine::SceneManager::LoadScene(SceneMgr::LAUNCHER_SCENE); }

}  // namespace app
