#pragma once
// GameLaunch: the launch controller of the "Loading" scene. Created with the scene, it runs
// the launch: every module is started in a fixed order, one step a frame, each step moving
// the launcher's bar; the content is checked for updates; then the game is entered — the
// first level for a new player, else the home screen. The object then stays for the whole
// process: it hosts the back key, passes pause and resume on, and saves the player's data
// when the app quits or goes to the background.

#include <cstdint>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

struct VersionInfo;

class GameLaunch : public engine::Component {
public:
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
  // The app-resume ad rule; not called by the pause handler in this build.
  void TryShowAd(bool pause);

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
  void OnPause(bool pause);
  void OnQuit();
  engine::Sequence WaitFlag();

  static GameLaunch* instance_;
  bool completed_ = false;        // the completion flag of the running step
  bool checkCompleted_ = false;   // CheckResource's own completion flag
  bool updateFinished_ = false;
  std::int64_t checkStartMs_ = 0;
  std::string stepName_;
  float stepProgress_ = 0;
  int pauseHandler_ = 0;
  int quitHandler_ = 0;
};

void RegisterGameLaunch();
