#pragma once
// GameLaunch: the launch controller of the "Loading" scene. Created with the scene, it runs
// the launch: every module is started in a fixed order, one step a frame, each step moving
// the launcher's bar; the content is checked for updates; then the game is entered — the
// first level for a new player, else the home screen. The object then stays for the whole
// process: it hosts the back key, passes pause and resume on, and saves the player's data
// when the app quits or goes to the background.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

struct VersionInfo;
class UpdatingInfo;

// A launch step that waits for a module never waits for ever: a failure its module reports,
// or no answer within the step's time limit, shows the resource-error dialog (title
// RESOURCE_ERROR_TITLE, a body naming what is wrong, "重试" / "退出游戏"); retry runs the step
// again, quit quits through the engine. The update check and download have limits too;
// past them, as after their failure, the launch goes on with the content it has.
class GameLaunch : public engine::Component {
public:
  static constexpr const char* RESOURCE_ERROR_TITLE = "资源错误";
  static constexpr const char* RETRY_TEXT = "重试";
  static constexpr const char* QUIT_TEXT = "退出游戏";
  // Seconds of real time a step may wait for its module.
  static constexpr double RES_INIT_TIME_LIMIT = 30;
  static constexpr double CHECK_TIME_LIMIT = 60;
  static constexpr double UPDATE_TIME_LIMIT = 300;
  static constexpr double TABLE_TIME_LIMIT = 30;

  // Starts a module: it calls `done` when it is ready, or `failed` with what went wrong;
  // `retry` is set when the step runs again after a failure.
  using StepStart = std::function<void(std::function<void()> done, std::function<void(const std::string&)> failed,
                                       bool retry)>;

  bool isInit = false;
  bool isExit = false;
  engine::DateTime pauseStartTime{};
  bool isStandardPause = false;
  bool isCloseH5 = false;

  // The live controller, or nullptr.
  static GameLaunch* Instance() { return instance_; }

  engine::Sequence OnStart();
  engine::Sequence CheckResource();
  void EnterHome();
  engine::Sequence AsyncInitRes();
  // The launcher's bar to `progress` (0..100) in 0.2 s; `text` names the step.
  void SetProgress(const std::string& text, float progress);
  // The app-resume ad rule, run by the pause handler: a return after at least
  // RemoteConfig.APP_RESUME_TIME_AD seconds of a pause that did not start during an ad shows
  // the resume interstitial.
  void TryShowAd(bool pause);
  // Connects the ad layer to what it cannot link itself: analytics records go to
  // AnalyticsTool, the interstitial spacing is RemoteConfig.intAdTimeDt. Awake runs it.
  static void InstallAdServices();

  // The bar value while content downloads: from 40 to 50 by the share of files finished.
  static int DownloadProgress(int finishedFiles, int filesToUpdate);

  // What the launch last showed: the step name and bar target (for state dumps and tests).
  const std::string& stepName() const { return stepName_; }
  float stepProgress() const { return stepProgress_; }

  std::string TypeName() const override { return "GameLaunch"; }

protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

private:
  // The bar and its size text while the start-up update downloads; logs each finished file.
  void OnDownloadProgress(const UpdatingInfo& info, int& loggedCount);
  void OnPause(bool pause);
  void OnQuit();
  engine::Sequence WaitFlag();
  // Runs a waited step until its module is ready: on a failure or past `timeLimit` seconds
  // the resource-error dialog asks to retry (the step runs again) or quit (the sequence
  // ends after asking the engine to quit). `what` names the step's content in the dialog.
  engine::Sequence RunWaitedStep(const char* what, double timeLimit, StepStart start);
  // `ready`, or true once `seconds` of real time have passed from now.
  static std::function<bool()> Within(double seconds, std::function<bool()> ready);
  // The same for waits on the content server: the time must also have passed on the wall
  // clock, since headless frames run far faster than a server answers.
  static std::function<bool()> WithinNetwork(double seconds, std::function<bool()> ready);
  void ShowResourceError(const std::string& what, const std::string& error);

  static GameLaunch* instance_;
  bool completed_ = false;        // the completion flag of the running step
  bool checkCompleted_ = false;   // CheckResource's own completion flag
  bool updateFinished_ = false;
  int attempt_ = 0;               // the waited step's current try; answers of older tries are dropped
  std::string failure_;           // what the waited step's module reported
  enum class Choice { None, Retry, Quit };
  Choice choice_ = Choice::None;
  bool quitting_ = false;
  std::int64_t checkStartMs_ = 0;
  std::string stepName_;
  float stepProgress_ = 0;
  int pauseHandler_ = 0;
  int quitHandler_ = 0;
};

void RegisterGameLaunch();
