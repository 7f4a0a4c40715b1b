#include "launch/GameLaunch.h"

#include <algorithm>
#include <cmath>

#include "ads/AdTool.h"
#include "analytics/AnalyticsDefine.h"
#include "analytics/AnalyticsTool.h"
#include "analytics/RemoteConfig.h"
#include "analytics/RemoteHelper.h"
#include "analytics/ThirdSDK.h"
#include "audio/AudioManager.h"
#include "battle/BattleManager.h"
#include "cash/RedPacketManager.h"
#include "config/PeskelConfig.h"
#include "daily/DailyManager.h"
#include "launch/LauncherView.h"
#include "launch/scenes/SceneMgr.h"
#include "locale/LangProxy.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "play/GameMgr.h"
#include "progress/GameData.h"
#include "progress/PrefsManager.h"
#include "resources/AssetsHelper.h"
#include "resources/Res.h"
#include "resources/ResMgr.h"
#include "service/TavikSDK.h"
#include "ui/ContextManager.h"
#include "ui/HUIEventManager.h"
#include "ui/UIManager.h"

GameLaunch* GameLaunch::instance_ = nullptr;

namespace {

void SendCheckUpdate(const std::string& eventName, const std::string& state, const std::string& msg = "") {
  auto& params = AnalyticsTool::Instance().GetTempDic();
  params["source"] = "Launch";
  params["state"] = state;
  params["group"] = "all";
  if (!msg.empty()) params["msg"] = msg;
  AnalyticsTool::Instance().EventBuild(eventName, &params);
}

}  // namespace

void GameLaunch::Awake() {
  if (instance_ && instance_ != this) {
    engine::Node::Destroy(node());
    return;
  }
  instance_ = this;
  engine::Node::DontDestroyOnLoad(node());
  pauseHandler_ = engine::FrameLoop::AddPauseHandler([this](bool pause) { OnPause(pause); });
  quitHandler_ = engine::FrameLoop::AddQuitHandler([this] { OnQuit(); });
}

void GameLaunch::Start() {
  if (instance_ != this) return;
  engine::Sequences::Start(Handle(), OnStart());
}

void GameLaunch::OnDestroy() {
  if (instance_ != this) return;
  instance_ = nullptr;
  engine::FrameLoop::RemoveHandler(pauseHandler_);
  engine::FrameLoop::RemoveHandler(quitHandler_);
}

void GameLaunch::SetProgress(const std::string& text, float progress) {
  stepName_ = text;
  stepProgress_ = progress;
  LauncherView::SetProgress(text, progress, 0.2f);
}

engine::Sequence GameLaunch::WaitFlag() {
  co_await engine::WaitUntil([this] { return completed_; });
}

engine::Sequence GameLaunch::OnStart() {
  // 1
  co_await engine::NextFrame();
  // 2: quality, full screen and multi-touch are the desktop window's own settings.
  SetProgress("游戏初始化", 5);
  GameMgr::Instance().gameType = GameType::LUMORA;
  co_await engine::NextFrame();
  // 3
  SetProgress("初始化SDK", 10);
  ThirdSDK::Instance().Init();
  co_await engine::NextFrame();
  // 4
  SetProgress("初始化广告", 15);
  AdTool::inst().Init();
  co_await engine::NextFrame();
  // 5
  SetProgress("初始化远程配置", 20);
  co_await RemoteHelper::inst().RequestRemoteConfig({});
  co_await engine::NextFrame();
  // 6
  co_await engine::NextFrame();
  // 7
  AdTool::inst().RequestDefault("launch");
  co_await engine::NextFrame();
  // 8
  SetProgress("初始化资源", 30);
  completed_ = false;
  if (AssetsHelper::IsExpire()) {
    AssetsHelper::ClearLocalAssets();
    AssetsHelper::SaveAssetVersion();
  }
  Res::Mgr().Init([this] { completed_ = true; },
                  [](const std::string& error) { engine::Log::Error("res init failed: " + error); });
  co_await WaitFlag();
  co_await engine::NextFrame();
  // 9
  co_await CheckResource();
  co_await engine::NextFrame();
  // 10
  completed_ = false;
  PeskelConfig::GetSingleton().Init([this] { completed_ = true; });
  co_await WaitFlag();
  co_await engine::NextFrame();
  // 11
  completed_ = false;
  LangProxy::Instance()->Init([this] { completed_ = true; });
  co_await WaitFlag();
  co_await engine::NextFrame();
  // 12: the save file is plain JSON (no codeword).
  SetProgress("初始化本地存档", 50);
  PrefsManager::inst().Initialize(false, std::nullopt);
  co_await engine::NextFrame();
  // 13
  GameData::Instance().Init();
  co_await engine::NextFrame();
  // 14
  DailyManager::Instance().Init();
  co_await engine::NextFrame();
  // 15
  SetProgress("初始化框架模块", 60);
  UIManager::Instance();
  ContextManager::Instance();
  HUIEventManager::Instance();
  AudioManager::Instance();
  SceneMgr::Instance();
  co_await engine::NextFrame();
  // 16: the flag is still set from step 11.
  SetProgress("初始化远端配置", 80);
  co_await WaitFlag();
  co_await engine::NextFrame();
  // 17
  co_await engine::NextFrame();
  // 18
  SetProgress("初始化完成,等待进入游戏", 100);
  co_await engine::NextFrame();
  // 19
  EnterHome();
}

int GameLaunch::DownloadProgress(int finishedFiles, int filesToUpdate) {
  const float share = filesToUpdate > 0 ? std::clamp(static_cast<float>(finishedFiles) / filesToUpdate, 0.0f, 1.0f) : 1.0f;
  return static_cast<int>(40 + (50 - 40) * share);
}

engine::Sequence GameLaunch::CheckResource() {
  SetProgress("正在检查更新...", 30);
  checkCompleted_ = false;
  updateFinished_ = false;
  SendCheckUpdate(AnalyticsDefine::CHECK_UPDATE, "checkVersionStart");
  checkStartMs_ = engine::Clock::UtcNowMilliseconds();
  Res::Mgr().CheckAllVersion(
      true,
      [this](const VersionInfo& versionInfo) {
        SetProgress("正在检查更新...", 40);
        if (versionInfo.IsUpdate()) {
          SendCheckUpdate(AnalyticsDefine::CHECK_UPDATE, "startDownload");
          Res::Mgr().StartUpdateRes(
              [this] {
                SendCheckUpdate(AnalyticsDefine::CHECK_UPDATE, "SuccessDownload");
                updateFinished_ = true;
                checkCompleted_ = true;
                engine::Log::Info("Res.Mgr.StartUpdateRes Success");
              },
              [this](const std::string& err) {
                SendCheckUpdate(AnalyticsDefine::CHECK_UPDATE, "FailedDownload", err);
                checkCompleted_ = true;
                engine::Log::Info("Res.Mgr.StartUpdateRes Err:" + err);
              });
        } else {
          checkCompleted_ = true;
        }
      },
      [this](const std::string& err) {
        engine::Log::Info("Res.Mgr.CheckVersion Err:" + err);
        SendCheckUpdate(AnalyticsDefine::PAGE_SHOW, "checkVersionFailed");
        checkCompleted_ = true;
      });
  co_await engine::WaitUntil([this] { return checkCompleted_; });
}

void GameLaunch::EnterHome() {
  isInit = true;
  BattleManager::GetSingleton().StartHeart();
  PrefsGameInfo* info = GameData::Instance().GetGameInfo(GameType::LUMORA);
  if (info && !info->IsGuide && GameData::Instance().CheckVit(true))
    GameMgr::Instance().GameLaunch(GameType::LUMORA, false);
  else
    GameMgr::Instance().EnterMain();
  LauncherView::SetActive(false);
}

engine::Sequence GameLaunch::AsyncInitRes() {
  bool done = false;
  Res::Mgr().Init([&done] { done = true; }, {});
  co_await engine::WaitUntil([&done] { return done; });
}

void GameLaunch::OnPause(bool pause) {
  if (pause) {
    ThirdSDK::Instance().OnPause();
    GameData::Instance().OnApplicationPause(true);
    return;
  }
  ThirdSDK::Instance().OnResume();
  GameData::Instance().OnApplicationPause(false);
  if (TavikSDK::inst().isLogin) return;
  if (RemoteConfig::Instance().isInited)
    RedPacketManager::GetSingleton().Init();
  else
    engine::Sequences::Start(Handle(), RemoteHelper::inst().RequestRemoteConfig({}));
}

void GameLaunch::TryShowAd(bool pause) {
  AdTool& ads = AdTool::inst();
  if (pause) {
    isStandardPause = !ads.IsShowing();
    if (isStandardPause) pauseStartTime = engine::Clock::UtcNow();
    return;
  }
  if (isCloseH5) {
    isCloseH5 = false;
    return;
  }
  if (!isStandardPause || ads.IsShowing()) return;
  ads.RequestAppresume("AppResume");
  const double away = static_cast<double>(engine::Clock::UtcNow().ms - pauseStartTime.ms) / 1000.0;
  if (away >= RemoteConfig::Instance().APP_RESUME_TIME_AD) ads.ShowAppresume();
}

void GameLaunch::OnQuit() {
  GameData::Instance().SaveData(true);
  PrefsManager::inst().ManualySave();
}

void RegisterGameLaunch() { engine::ComponentRegistry::Register<GameLaunch>("GameLaunch"); }
