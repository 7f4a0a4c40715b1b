#pragma once
// The player data facade: the progress document (PrefsInfo) loaded from the save file
// under "user_GamePrefs", the currencies with their change events, the vitality refill,
// the stored level, world and game-kind flags, and saving. App-lifetime singleton,
// initialised in the launch after PrefsManager and the configuration. Balance changes and
// tips go out through ProgressReport's hooks.
//
//   GameData::Instance().Init();
//   if (GameData::Instance().CheckVit(true)) GameData::Instance().AddVit(-1, "start_game");
//   GameData::Instance().SaveData(true);
//
// Progress is stored whether or not the network is reachable, and OnApplicationPause(true)
// writes it when the app goes to the background. A stored document that is damaged is
// recovered member by member (the save file is kept aside first), values outside their
// range are brought into it, and worlds and levels that the configuration has and the
// document lacks are added at start-up.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "config/GameType.h"
#include "progress/PrefsGameInfo.h"
#include "progress/PrefsInfo.h"
#include "progress/ProgressReport.h"
#include "util/Singleton.h"

class GameData : public Singleton<GameData> {
public:
  // The progress document's name; its key in the save file is "user_GamePrefs".
  static constexpr const char* GAME_PREFS = "GamePrefs";
  static constexpr std::int32_t START_VIT = 5;
  static constexpr std::int32_t START_STAR = 0;
  static constexpr std::int32_t START_COIN = 50;
  static constexpr std::int32_t MAX_RECOVER_VIT = 5;  // the refill adds nothing at this or more
  static constexpr std::int64_t RECOVER_VIT_SECONDS = 60;
  static constexpr const char* VIT_SHORT_TIP = "体力不足!";

  // Restores the generated levels of a game kind at start-up: called by InitGamePrefs with
  // the kind's record and the world and level index of its last stored level. The flow
  // manager installs it (its game-kind manager's DisposeTempConfig); without one nothing
  // is restored.
  using TempConfigRestorer =
      std::function<void(PrefsGameInfo& gameInfo, std::int32_t currentWorldId, std::int32_t currentLevelIndex)>;
  static void SetTempConfigRestorer(TempConfigRestorer restorer) { Instance().tempConfigRestorer = std::move(restorer); }

  PrefsInfo prefsInfo;
  bool hasInit = false;

  // The save file key of one of the facade's names ("user_{name}").
  static std::string UserKey(const std::string& name);

  // Loads the document (a missing or unreadable one starts a new player, logged; a damaged
  // one is recovered and the file kept aside), prepares it and, when that changed it (a
  // record created, levels added, a recovery), saves it with a file write.
  void Init();
  // Prepares the loaded document: version 0 gets the starting values; then the refill (no
  // events) and the LUMORA record. True when that record was created now (the document's
  // version is then raised and it wants a save).
  bool HandleConfig();
  // Prepares a kind's record (builds its level lists, adds the configured worlds and levels
  // the record lacks, restores generated levels); true when the record was created now.
  bool InitGamePrefs(GameType gameType);

  PrefsUserInfo& User() { return prefsInfo.user; }
  std::int32_t Vit() const { return prefsInfo.user.vit; }
  void SetVit(std::int32_t v) { prefsInfo.user.vit = v; }
  std::int32_t Star() const { return prefsInfo.user.star; }
  void SetStar(std::int32_t v) { prefsInfo.user.star = v; }
  std::int32_t Coin() const { return prefsInfo.user.coin; }
  void SetCoin(std::int32_t v) { prefsInfo.user.coin = v; }
  bool HasFreeHint() const { return prefsInfo.hasFreeHint; }
  void SetHasFreeHint(bool v) { prefsInfo.hasFreeHint = v; }
  bool HasFreeRedPack() const { return prefsInfo.hasFreeRedPack; }
  void SetHasFreeRedPack(bool v) { prefsInfo.hasFreeRedPack = v; }
  bool HasFinishTutorial() const { return prefsInfo.hasFinishTutorial; }
  void SetHasFinishTutorial(bool v) { prefsInfo.hasFinishTutorial = v; }
  GameType LastPlayGame() const { return prefsInfo.lastPlayGame; }
  void SetLastPlayGame(GameType v) { prefsInfo.lastPlayGame = v; }
  // Of the record of LastPlayGame: -1 when there is none; setting without one does nothing.
  std::int32_t LastPlayWorldId();
  void SetLastPlayWorldId(std::int32_t v);
  std::int32_t LastPlayLevelIndex();
  void SetLastPlayLevelIndex(std::int32_t v);

  // The record of that kind, or none.
  PrefsGameInfo* GetGameInfo(GameType gameType);

  // Change a balance by a signed amount, unclamped. With needEvent the change dispatches
  // Data_PlayerVit_Changed / Data_PlayerCoin_Changed / Data_PlayerStar_Changed; with a delay
  // above 0 as well, the change and the event happen together after that many seconds.
  // AddVit restarts the refill clock at once.
  void AddVit(std::int32_t vit, const std::string& source, bool needEvent = false, float delayDispatchEvent = 0);
  void AddCoin(std::int32_t coin, const std::string& source, bool needEvent = false, float delayDispatchEvent = 0);
  void AddStar(std::int32_t star, const std::string& source, bool needEvent = false, float delayDispatchEvent = 0);

  // True when vitality > 0; else, with isTop, shows the tip VIT_SHORT_TIP.
  bool CheckVit(bool isTop);
  // One vitality per whole minute since the refill clock, up to 5.
  void CheckRecoverVit(bool needEvent);
  void ResetVitTime();
  // The time since the refill clock as GameUtil::Time::GetTimeStr text; that of 0 when
  // vitality is above 4.
  std::string GetRecoverVitTime();

  void UnlockGame(GameType gameType);
  void SetLevelCompleted(GameType gameType, std::int32_t worldId, std::int32_t levelIndex);
  void CompleteGameGuide(GameType gameType);
  // A win of the level that earned `stars` (1-3): a better result than the level's best is
  // kept and only the improvement is added to the star balance (with its change event), so
  // a replay can raise the balance but never farm it. Answers the stars added.
  std::int32_t RecordLevelStars(GameType gameType, std::int32_t worldId, std::int32_t levelIndex, std::int32_t stars);
  // The best stars of a level, 0 when it has none or is not stored.
  std::int32_t LevelStars(GameType gameType, std::int32_t worldId, std::int32_t levelIndex);
  std::int32_t GetCompletedCount(GameType gameType, std::int32_t worldId);
  std::int32_t GetCompletedCount(GameType gameType);

  bool IsWorldLock(GameType gameType, std::int32_t worldId, bool unlockByLogic);
  // Tries the unlock rule; true when the world is (now) unlocked.
  bool CheckUnlockWorld(GameType gameType, std::int32_t worldId);

  // Nothing before Init. Stores the document under "user_GamePrefs"; with writeIO also
  // writes the save file.
  void SaveData(bool writeIO);
  // The launch's pause handler: going to the background stores the document and writes the
  // save file (once both stores are initialised); resuming does nothing.
  void OnApplicationPause(bool pause);

private:
  PrefsWorldInfo* GetStoredWorld(GameType gameType, std::int32_t worldId);
  bool ApplyUnlockRule(GameType gameType, PrefsWorldInfo& world);
  void RebuildGames();
  // The stored document, recovered as far as it can be (Init).
  PrefsInfo LoadDocument();
  // Brings stored values into their ranges (logged); true when one was out.
  bool ClampToRanges(PrefsInfo& info);

  void ChangeBalance(std::int32_t PrefsUserInfo::*balance, BalanceChange::Balance kind, std::int32_t amount,
                     const std::string& source, bool needEvent, float delay);

  std::map<GameType, std::size_t> games;  // index into prefsInfo.games, built on first use
  TempConfigRestorer tempConfigRestorer;
  bool needsSave_ = false;  // the document was changed while it was prepared
};
