/*
 * Runs the start-up as one coroutine, OnStart, and afterwards answers pause, resume and quit for
 * the rest of the process. Modules that must be ready go through RunWaitedStep, which can ask the
 * player to retry or quit, while CheckResource gives up waiting after a limit and lets the launch
 * go on. Callbacks and coroutines meet in fields: callbacks set completed_, failure_, choice_ or
 * checkCompleted_, and predicates poll them frame by frame. The fields are reused from step to
 * step, so waited steps must run one after another.
 */
#include "launch/GameLaunch.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "ads/AdServices.h"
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
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "play/GameMgr.h"
#include "progress/GameData.h"
#include "progress/PrefsManager.h"
#include "resources/AssetsHelper.h"
#include "resources/FileUtils.h"
#include "resources/Res.h"
#include "resources/ResMgr.h"
#include "resources/UpdatingInfo.h"
#include "service/TavikSDK.h"
#include "ui/ContextManager.h"
#include "ui/DialogContext.h"
#include "ui/HUIEventManager.h"
#include "ui/UIManager.h"
#include "util/GameUtil.h"

GameLaunch* GameLaunch::instance_ = nullptr;

namespace {

// Fills the dictionary lent by AnalyticsTool and passes it straight on; an empty msg writes no
// "msg" entry.
void SendCheckUpdate(const std::string& eventName, const std::string& state, const std::string& msg = "") {
  auto& params = AnalyticsTool::Instance().GetTempDic();
  params["source"] = "Launch";
  params["state"] = state;
  params["group"] = "all";
  if (!msg.empty()) params["msg"] = msg;
  AnalyticsTool::Instance().EventBuild(eventName, &params);
}

// An error for the player's eyes: paths in it are cut to their file names (quoted asset
// names stay whole).
std::string WithoutFolders(const std::string& error) {
  std::string shown;
  std::size_t start = 0;
  // Goes word by word, split at spaces: "cannot open /data/tables/a.bin" becomes "cannot open
  // a.bin". The test is <= so that an empty last word after a trailing space still gets its pass.
  while (start <= error.size()) {
    std::size_t end = error.find(' ', start);
    if (end == std::string::npos) end = error.size();
    std::string word = error.substr(start, end - start);
    // A word that ends in a slash has no file name to cut to, so it stays whole.
    if (auto slash = word.find_last_of('/'); !word.empty() && word[0] != '"' && slash != std::string::npos &&
                                              slash + 1 < word.size())
      word = word.substr(slash + 1);
    if (!shown.empty()) shown += ' ';
    shown += word;
    start = end + 1;
  }
  return shown;
}

}  // namespace

void GameLaunch::Awake() {
  // A second controller removes itself and leaves the first in charge. Destruction need not take
  // effect at once, so Start and OnDestroy also compare against instance_ and do nothing for the
  // duplicate.
  if (instance_ && instance_ != this) {
    engine::Node::Destroy(node());
    return;
  }
  instance_ = this;
  // The launch sequence and the handlers below belong to this object, so it has to outlive the
  // loading scene.
  engine::Node::DontDestroyOnLoad(node());
  InstallAdServices();
  // The handlers hold a bare this pointer; their ids are kept so that OnDestroy can remove them
  // before the object is gone.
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

// There is no time limit here, so completed_ must already be set or have a callback on its way
// that sets it.
engine::Sequence GameLaunch::WaitFlag() {
  co_await engine::WaitUntil([this] { return completed_; });
}

// The deadline is fixed when this is called, not when the wait begins, so build the predicate
// right before awaiting it. Called at 12 s with a limit of 30, it turns true at 42 s even if
// nothing is ready; the caller must check its own flags to tell success from a time-out.
std::function<bool()> GameLaunch::Within(double seconds, std::function<bool()> ready) {
  const double deadline = engine::Time::unscaledTime() + seconds;
  return [deadline, ready = std::move(ready)] { return ready() || engine::Time::unscaledTime() >= deadline; };
}

// Gives up only when both clocks have passed the limit. If engine time reaches 60 s after 2 s on
// the wall clock, the wait still goes on until 60 s of wall time; a ready result ends it at once
// either way.
std::function<bool()> GameLaunch::WithinNetwork(double seconds, std::function<bool()> ready) {
  const auto wallDeadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                    std::chrono::duration<double>(seconds));
  return [wallDeadline, frames = Within(seconds, ready), ready] {
    return ready() || (frames() && std::chrono::steady_clock::now() >= wallDeadline);
  };
}

// Returns without waiting for the player: the answer arrives later in choice_, which the caller
// must have reset to None beforehand.
void GameLaunch::ShowResourceError(const std::string& what, const std::string& error) {
  engine::Log::Error("launch: " + what + " failed: " + error);
  // The buttons hold a reference that is checked on use, since the dialog may be answered after
  // the controller is gone.
  engine::Ref<GameLaunch> self(this);
  auto choose = [self](Choice choice) {
    return [self, choice] {
      if (GameLaunch* launch = self.get()) launch->choice_ = choice;
    };
  };
  auto dialog = std::make_shared<DialogContext>(RESOURCE_ERROR_TITLE,
                                                what + "读取失败，资源文件可能已损坏。\n(" + WithoutFolders(error) + ")",
                                                choose(Choice::Retry), choose(Choice::Quit));
  dialog->okText = RETRY_TEXT;
  dialog->centerText = QUIT_TEXT;
  dialog->isExitAnimCall = false;
  ContextManager& stack = ContextManager::Instance();
  stack.Push(dialog);
  // Without a dialog on screen nobody can answer: the step is tried again after a while.
  if (stack.PeekOrNull() != dialog) {
    engine::Log::Error("launch: the resource-error dialog cannot be shown; the step is tried again in 5 s");
    // The controller is passed as a parameter, not captured: a coroutine keeps its parameters in
    // its own frame, while a lambda's captures die with the lambda object at the end of this
    // statement.
    engine::Sequences::Start(Handle(), [](engine::Ref<GameLaunch> launch) -> engine::Sequence {
      co_await engine::WaitRealSeconds(5);
      // Only an open choice is filled in, so an answer that came during the wait is kept.
      if (GameLaunch* l = launch.get(); l && l->choice_ == Choice::None) l->choice_ = Choice::Retry;
    }(self));
  }
}

// Returns in two cases, module ready or player quitting, and only quitting_ tells them apart, so
// callers must test it after each call.
engine::Sequence GameLaunch::RunWaitedStep(const char* what, double timeLimit, StepStart start) {
  for (bool retry = false;; retry = true) {
    // Each try's callbacks carry its number. The first try of the launch is 1, its time-out raises
    // attempt_ to 2 and the retry takes 3, so an answer from try 1 no longer matches and changes
    // nothing.
    const int attempt = ++attempt_;
    // Both results are cleared before start is called, because a module may answer from inside
    // that call.
    completed_ = false;
    failure_.clear();
    engine::Ref<GameLaunch> self(this);
    auto current = [self, attempt]() -> GameLaunch* {
      GameLaunch* launch = self.get();
      return launch && launch->attempt_ == attempt ? launch : nullptr;
    };
    start(
        [current] {
          if (GameLaunch* launch = current()) launch->completed_ = true;
        },
        [current](const std::string& error) {
          // An empty failure_ means "no failure yet", so a failure without text gets a
          // placeholder; otherwise the step would wait out its whole limit.
          if (GameLaunch* launch = current())
            launch->failure_ = error.empty() ? std::string("unnamed failure") : error;
        },
        retry);
    // (Predicates are named before they are awaited: temporaries inside a co_await
    // expression are not safe with every compiler.)
    const std::function<bool()> answer = Within(timeLimit, [this] { return completed_ || !failure_.empty(); });
    co_await engine::WaitUntil(answer);
    // Success is tested first, so it wins if a try has reported both success and failure.
    if (completed_) co_return;
    const bool answered = !failure_.empty();
    ++attempt_;  // a late answer of this try is dropped
    const std::string error =
        answered ? failure_ : GameUtil::Format("超过{0}秒没有响应", static_cast<int>(timeLimit));
    // Cleared before the dialog opens, or the Retry chosen for the previous try would count as the
    // answer to this one.
    choice_ = Choice::None;
    ShowResourceError(what, error);
    // This wait has no time limit: the launch stands still until the player chooses or the
    // fallback in ShowResourceError chooses Retry.
    co_await engine::WaitUntil([this] { return choice_ != Choice::None; });
    if (choice_ == Choice::Quit) {
      quitting_ = true;
      engine::Log::Warning("launch: the player quits after a resource error");
      engine::Device::Quit();
      co_return;
    }
  }
}

// The tables are read through the resource manager, so it is started before them, and the update
// check sits between the two so that the tables can come from freshly downloaded content.
engine::Sequence GameLaunch::OnStart() {
  // Each step runs a frame after the one before, moving the bar. Quality, full screen and
  // multi-touch are the desktop window's own settings.
  co_await engine::NextFrame();
  SetProgress("游戏初始化", 5);
  GameMgr::Instance().gameType = GameType::LUMORA;
  co_await engine::NextFrame();
  SetProgress("初始化SDK", 10);
  ThirdSDK::Instance().Init();
  co_await engine::NextFrame();
  SetProgress("初始化广告", 15);
  AdTool::inst().Init();
  co_await engine::NextFrame();
  // The remote settings are waited for; the request's own time-outs end it.
  SetProgress("初始化远程配置", 20);
  co_await RemoteHelper::inst().RequestRemoteConfig({});
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  AdTool::inst().RequestDefault("launch");
  co_await engine::NextFrame();
  // The resource manager: a content version that changed clears the downloads first.
  SetProgress("初始化资源", 30);
  if (AssetsHelper::IsExpire()) {
    AssetsHelper::ClearLocalAssets();
    AssetsHelper::SaveAssetVersion();
  }
  const StepStart startResources = [](auto done, auto failed, bool retry) {
    ResMgr& mgr = Res::Mgr();
    // A start that never answered is given up, so that Init may run again.
    if (retry && mgr.GetState() == ResMgr::State::Initing) mgr.SetState(ResMgr::State::InitializeError);
    mgr.Init(std::move(done), std::move(failed));
  };
  co_await RunWaitedStep("游戏资源", RES_INIT_TIME_LIMIT, startResources);
  // The step also returns when the player quits; without this test the launch would go on starting
  // modules while the engine is closing.
  if (quitting_) co_return;
  co_await engine::NextFrame();
  co_await CheckResource();
  co_await engine::NextFrame();
  // The configuration and text tables; a retry reads them through a fresh loader, so that a
  // failed load is not reused.
  const StepStart startConfig = [](auto done, auto failed, bool retry) {
    if (retry) Res::Mgr().DestroyGroup(Res::GROUP_DATA);
    PeskelConfig::GetSingleton().Init(std::move(done), std::move(failed));
  };
  co_await RunWaitedStep("配置表", TABLE_TIME_LIMIT, startConfig);
  if (quitting_) co_return;
  co_await engine::NextFrame();
  const StepStart startTexts = [](auto done, auto failed, bool retry) {
    if (retry) Res::Mgr().DestroyGroup(Res::GROUP_DATA);
    LangProxy::Instance()->Init(std::move(done), std::move(failed));
  };
  co_await RunWaitedStep("文本表", TABLE_TIME_LIMIT, startTexts);
  if (quitting_) co_return;
  co_await engine::NextFrame();
  // The save file (scrambled only when the settings give a codeword), the player data and
  // the daily challenge.
  SetProgress("初始化本地存档", 50);
  PrefsManager::inst().Initialize(false, std::nullopt);
  co_await engine::NextFrame();
  GameData::Instance().Init();
  co_await engine::NextFrame();
  DailyManager::Instance().Init();
  co_await engine::NextFrame();
  // The single instances of the view stack, the event bus, audio and the scene manager.
  SetProgress("初始化框架模块", 60);
  UIManager::Instance();
  ContextManager::Instance();
  HUIEventManager::Instance();
  AudioManager::Instance();
  SceneMgr::Instance();
  co_await engine::NextFrame();
  // The flag is still set by the text table's step, so this wait passes at once.
  SetProgress("初始化远端配置", 80);
  co_await WaitFlag();
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  SetProgress("初始化完成,等待进入游戏", 100);
  co_await engine::NextFrame();
  EnterHome();
}

// For 3 of 4 files the share is 0.75 and 40 + 7.5 is cut to 47. With nothing to update the share
// counts as 1 and gives 50, which also avoids dividing by zero.
int GameLaunch::DownloadProgress(int finishedFiles, int filesToUpdate) {
  const float share = filesToUpdate > 0 ? std::clamp(static_cast<float>(finishedFiles) / filesToUpdate, 0.0f, 1.0f) : 1.0f;
  return static_cast<int>(40 + (50 - 40) * share);
}

void GameLaunch::OnDownloadProgress(const UpdatingInfo& info, int& loggedCount) {
  // The running file's bytes: the lengths of the files still queued are not known yet.
  SetProgress(GameUtil::Format("下载中:{0}/{1}", FileUtils::GetFileSize(info.CurrentSuccessLength()),
                               FileUtils::GetFileSize(info.CurrentTotalLength())),
              static_cast<float>(DownloadProgress(info.TotalUpdateSuccessCount(), info.TotalUpdateCount())));
  // The callback can report many times during one file, so a line is logged only when the count of
  // finished files changes. The caller starts loggedCount at -1, so a first report of 0 files is
  // logged too.
  if (loggedCount == info.TotalUpdateSuccessCount()) return;
  loggedCount = info.TotalUpdateSuccessCount();
  engine::Log::Info(GameUtil::Format("Res.Mgr. UpdateRes process:{0}/{1}", info.TotalUpdateSuccessCount(),
                                     info.TotalUpdateCount()));
}

engine::Sequence GameLaunch::CheckResource() {
  SetProgress("正在检查更新...", 30);
  checkCompleted_ = false;
  updateFinished_ = false;
  SendCheckUpdate(AnalyticsDefine::CHECK_UPDATE, "checkVersionStart");
  checkStartMs_ = engine::Clock::UtcNowMilliseconds();
  // Cleared when the launch stops waiting: a check answering later starts no download.
  auto waiting = std::make_shared<bool>(true);
  // Set as soon as an update is found, which ends the wait for the check and lets the download
  // have its own, longer limit. These flags are shared pointers because the callbacks may run
  // after this coroutine and its locals are gone.
  auto updating = std::make_shared<bool>(false);
  // Cleared when the launch leaves this step: a download going on in the background no
  // longer moves the bar of the later steps.
  auto showing = std::make_shared<bool>(true);
  Res::Mgr().CheckAllVersion(
      true,
      [this, waiting, updating, showing](const VersionInfo& versionInfo) {
        if (!*waiting) return;
        SetProgress("正在检查更新...", 40);
        if (versionInfo.IsUpdate()) {
          *updating = true;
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
                // A failed download also ends the wait, so the launch does not sit through the
                // rest of the limit.
                checkCompleted_ = true;
                engine::Log::Info("Res.Mgr.StartUpdateRes Err:" + err);
              },
              [this, showing, logged = std::make_shared<int>(-1)](const UpdatingInfo& info) {
                if (*showing) OnDownloadProgress(info, *logged);
              });
        } else {
          checkCompleted_ = true;
        }
      },
      [this, waiting](const std::string& err) {
        if (!*waiting) return;
        engine::Log::Info("Res.Mgr.CheckVersion Err:" + err);
        SendCheckUpdate(AnalyticsDefine::PAGE_SHOW, "checkVersionFailed");
        checkCompleted_ = true;
      });
  // Ends in one of three ways: the check is over with nothing to download, a download has begun,
  // or the time is up. The two tests that follow sort these out.
  const std::function<bool()> checked = WithinNetwork(CHECK_TIME_LIMIT, [this, updating] { return checkCompleted_ || *updating; });
  co_await engine::WaitUntil(checked);
  if (!checkCompleted_ && !*updating) {
    *waiting = false;
    engine::Log::Warning("launch: the update check did not answer within " +
                         std::to_string(static_cast<int>(CHECK_TIME_LIMIT)) + " s; the content at hand serves");
    SendCheckUpdate(AnalyticsDefine::PAGE_SHOW, "checkVersionFailed");
    co_return;
  }
  *waiting = false;
  // True when there was no update, when the check failed, or when the download had already ended
  // by the time this sequence resumed.
  if (checkCompleted_) co_return;
  // The limit counts from here, so time spent on the check is not taken from the download.
  const std::function<bool()> updated = WithinNetwork(UPDATE_TIME_LIMIT, [this] { return checkCompleted_; });
  co_await engine::WaitUntil(updated);
  *showing = false;
  if (!checkCompleted_)
    engine::Log::Warning("launch: the update did not end within " + std::to_string(static_cast<int>(UPDATE_TIME_LIMIT)) +
                         " s; it goes on in the background and the content at hand serves");
}

void GameLaunch::EnterHome() {
  isInit = true;
  BattleManager::GetSingleton().StartHeart();
  PrefsGameInfo* info = GameData::Instance().GetGameInfo(GameType::LUMORA);
  // The tests run left to right, so CheckVit is called only for a player with a record whose
  // IsGuide is still false; everyone else goes to EnterMain.
  if (info && !info->IsGuide && GameData::Instance().CheckVit(true))
    GameMgr::Instance().GameLaunch(GameType::LUMORA, false);
  else
    GameMgr::Instance().EnterMain();
  // The launcher is hidden last, after the next screen has been asked for.
  LauncherView::SetActive(false);
}

// Success and failure both end the wait, so the caller cannot tell them apart from this sequence.
// done lives in the coroutine's frame and the callbacks refer to it, so the sequence must stay
// alive until Init has answered.
engine::Sequence GameLaunch::AsyncInitRes() {
  bool done = false;
  Res::Mgr().Init([&done] { done = true; }, [&done](const std::string&) { done = true; });
  co_await engine::WaitUntil([&done] { return done; });
}

void GameLaunch::InstallAdServices() {
  AdServices::SetEventSink([](const std::string& eventName, const AdServices::Params& params) {
    AnalyticsTool& analytics = AnalyticsTool::Instance();
    AnalyticsTool::Dictionary& record = analytics.GetTempDic();
    for (const auto& [name, value] : params) record[name] = value;
    analytics.EventBuild(eventName, &record);
  });
  // A function is handed over instead of the number, because this runs in Awake, before OnStart
  // has requested the remote settings; the value is read when the function is called.
  AdServices::SetIntAdTimeDtSource([] { return RemoteConfig::Instance().intAdTimeDt; });
}

void GameLaunch::OnPause(bool pause) {
  // Runs first in both directions, so the pause time is taken before the other modules do their
  // work.
  TryShowAd(pause);
  if (pause) {
    ThirdSDK::Instance().OnPause();
    GameData::Instance().OnApplicationPause(true);
    return;
  }
  ThirdSDK::Instance().OnResume();
  GameData::Instance().OnApplicationPause(false);
  // A login that is already in place needs nothing more. Otherwise the return to the app is used
  // to move on: with the remote settings present the red packets are started, without them the
  // settings are requested again.
  if (TavikSDK::inst().isLogin) return;
  if (RemoteConfig::Instance().isInited)
    RedPacketManager::GetSingleton().Init();
  else
    engine::Sequences::Start(Handle(), RemoteHelper::inst().RequestRemoteConfig({}));
}

void GameLaunch::TryShowAd(bool pause) {
  AdTool& ads = AdTool::inst();
  if (pause) {
    // A pause that begins while an ad is showing is not counted as the player leaving, and
    // pauseStartTime then keeps its old value; the resume branch checks this flag before it uses
    // that time.
    isStandardPause = !ads.IsShowing();
    if (isStandardPause) pauseStartTime = engine::Clock::UtcNow();
    return;
  }
  // A one-time pass: the flag cancels the ad for a single return and is cleared in doing so.
  if (isCloseH5) {
    isCloseH5 = false;
    return;
  }
  if (!isStandardPause || ads.IsShowing()) return;
  // The request comes before the time test, so a return too short to show an ad still asks for
  // one.
  ads.RequestAppresume("AppResume");
  // The difference is in milliseconds: 45500 becomes 45.5 s, which shows the ad if
  // APP_RESUME_TIME_AD is 45 but not if it is 60.
  const double away = static_cast<double>(engine::Clock::UtcNow().ms - pauseStartTime.ms) / 1000.0;
  if (away >= RemoteConfig::Instance().APP_RESUME_TIME_AD) ads.ShowAppresume();
}

// GameData saves first, so that anything it hands to PrefsManager is there for the manual save
// after it.
void GameLaunch::OnQuit() {
  GameData::Instance().SaveData(true);
  PrefsManager::inst().ManualySave();
}

void RegisterGameLaunch() { engine::ComponentRegistry::Register<GameLaunch>("GameLaunch"); }
