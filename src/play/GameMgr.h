#pragma once
// The game flow manager: carries a level from the player's choice to its result. It checks
// and spends vitality, makes sure the level's picture group is present (offering its
// download), records the last played level, keeps generated levels ahead, opens the play
// scene and screen, continues a timed-out play, records completion and rewards, pre-fetches
// the next picture group and sends the analytics records of these steps. Each game kind is
// played by its own manager (IGameMgr); LUMORA is the only kind.
//
//   GameMgr::Instance().PlayGame(GameType::LUMORA, worldId, levelIndex);
//   auto* level = GameMgr::Instance().GetCurLevelTo<peskel::GameConfigLevel>();
//
// Times (gameStartTime, upInputTime) are seconds of real time since the app started.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "config/GameType.h"
#include "config/IConfigLevel.h"
#include "config/IConfigWorld.h"
#include "config/IGameConfig.h"
#include "play/GameInfo.h"
#include "play/IGameMgr.h"
#include "platform/core/Owner.h"
#include "util/Singleton.h"

struct PrefsGameInfo;

class GameMgr : public Singleton<GameMgr>, public engine::Owner {
public:
  // Ads are switched on once a level with this uId or a higher one is finished.
  static constexpr std::int32_t kOpenAdLevelId = 3;
  // The next picture group is fetched when the level started is this many before the last
  // level of its group.
  static constexpr std::int32_t kNextGroupDistance = 5;
  // The uId of the tutorial level.
  static constexpr std::int32_t kTutorialLevelId = 1;
  // The wait before the home scene loads when leaving a level.
  static constexpr float kBackHomeDelay = 0.45f;

  GameMgr();
  ~GameMgr();

  // How the flow opens the home screen once the home scene is there (BackHome, EnterMain,
  // the scene manager's loads to home). The menus install it (RegisterMenus); without one,
  // going home logs a warning and shows nothing over the home scene.
  static void SetHomeOpener(std::function<void()> opener);
  // Opens the home screen through the installed opener (a warning when there is none).
  static void OpenHome();

  // What the flow needs of the daily challenge, which builds on the play: counting a
  // finished daily stage, the text of the day being played ("daily_time" of the finish
  // record) and the daily result screen with the stage's title. The daily challenge
  // installs them (RegisterDaily); without them a finished daily stage counts nothing
  // (logged) and a won one ends on the level result.
  struct DailyHooks {
    std::function<void()> completeProgress;
    std::function<std::string()> curTime;
    std::function<void(const std::string& title)> openResult;
  };
  static void SetDailyHooks(DailyHooks hooks);
  static const DailyHooks& Daily();

  GameType gameType = GameType::UNKNOW;
  std::int32_t currentWorldId = -1;
  std::int32_t currentLevelIndex = -1;
  float gameStartTime = 0;
  bool isGameStart = false;
  bool autoUseHint = false;
  float upInputTime = 0;
  std::map<GameType, IGameMgr*> managerCache;

  // The manager of a kind, made and cached on first use; another kind than LUMORA raises
  // std::invalid_argument "create game manager  ‘{kind}’ failed.".
  IGameMgr& GetManager(GameType type);
  // The kind's worlds and levels; another kind than LUMORA raises std::invalid_argument
  // "get game config  ‘{kind}’ failed.".
  IGameConfig& GetGameConfig(GameType type);
  IGameMgr& GetCurMgr();
  IGameConfig& GetCurConfig();
  // World currentWorldId of the current configuration (none when absent) and level
  // currentLevelIndex of it (an index outside the world raises, see ConfigExtend).
  IConfigWorld* GetCurWorld();
  IConfigLevel* GetCurLevel();
  template <class T>
  T* GetCurLevelTo() {
    return dynamic_cast<T*>(GetCurLevel());
  }
  template <class T>
  T* GetCurWorldTo() {
    return dynamic_cast<T*>(GetCurWorld());
  }
  GameInfo::MODE GetGameMode();
  // The current kind's progress record, or none.
  PrefsGameInfo* GetCurPrefsGameInfo();
  // "第{n}关" with n = currentLevelIndex + 1.
  std::string GetGameName() const;
  // "{world}-{index}".
  std::string CurrentLevel() const;
  // Completed levels of the current or the given world.
  std::int32_t GetProgress();
  std::int32_t GetProgress(std::int32_t worldId);
  // Marks the level completed when levelIndex is not below the world's completed count;
  // reports whether it did.
  bool SetProgress(std::int32_t worldId, std::int32_t levelIndex);
  bool IsLastWorld();
  bool IsLastLevelInWorld();

  // The launch goes straight into a level: stores the kind and the hint flag, InitGame and
  // plays the current level.
  void GameLaunch(GameType type, bool autoUseHint_);
  // Unlocks the kind's record if needed; the current level becomes the last played level of
  // the last played world (the first world and index 0 when none; index 0 of the next world
  // after the last level of a world).
  void InitGame();
  // The current level, or the given one: vitality, the picture-group check, then the start.
  // A level that replaces one still in play is paid by the vitality the replaced one took.
  void PlayGame();
  void PlayGame(GameType type, std::int32_t worldId, std::int32_t levelIndex);
  // The level after the current one; after the last level of the last world, home.
  void PlayNextLevel();
  // A daily challenge level: vitality, then the start in mode Daily with `title`.
  void PlayDailyGame(const std::string& title);
  void PlayDailyGame(GameType type, std::int32_t worldId, std::int32_t levelIndex, const std::string& title);
  // Continues the timed-out play (60 seconds more) and pushes the play screen again.
  void ResurgenceGame();
  // Records the end of the current play (called by the play controller).
  void LevelComplete(bool isTimeout);
  // Asks the play for a hint (UI_Game_Hint) and records "game_hint".
  void DoHint(const std::string& source);
  // Closes every view, ends the play and goes home after kBackHomeDelay.
  void BackHome(const std::string& source);
  // Closes every view, ends the play, loads "Home" without the loading cover and pushes the
  // home screen.
  void EnterMain();
  // The current level is the tutorial level.
  bool IsTutorialLevel();

  // Starts a level whose pictures are present; `source` names the analytics record.
  void StartGame(const std::string& source, GameType type, std::int32_t worldId, std::int32_t levelIndex);
  // Fetches the next picture group in the background when the current level is
  // kNextGroupDistance before the end of its group.
  void LoadNextWorldRes();
  // Keeps generated levels ahead of the current one.
  void CheckAddTempData();

private:
  // On the next main-thread turn: loads the level's rectangles, then calls `ready`.
  void WhenLevelReady(GameType type, std::int32_t worldId, std::int32_t levelIndex, std::function<void()> ready);
  // Installs the scene manager's and the configuration lookups' view of the flow.
  void InstallHooks();
  static float Now();
};
