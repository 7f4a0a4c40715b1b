/*
 * Starts, finishes and leaves levels, and keeps the current game type, world and level index that
 * the lookups build on. A start goes from GameLaunch or PlayNextLevel through PlayGame, which
 * charges vitality and looks for the bundle, to StartGame, which records the position and opens
 * the view once the level's rectangles are loaded. LevelComplete saves the result and tells the
 * UI, while BackHome and EnterMain clear the views and load the home scene. isGameStart is set
 * when the view opens and cleared when the play ends, and decides whether a normal start costs
 * vitality.
 */
#include "play/GameMgr.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "ads/AdTool.h"
#include "analytics/AnalyticsTool.h"
#include "config/ConfigExtend.h"
#include "config/GameConfigLevel.h"
#include "config/PeskelConfig.h"
#include "launch/scenes/SceneMgr.h"
#include "platform/core/Host.h"
#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "play/GameContext.h"
#include "play/GameMgrDownload.h"
#include "play/LumoraManager.h"
#include "progress/GameData.h"
#include "resources/Res.h"
#include "resources/ResUser.h"
#include "ui/ContextManager.h"
#include "ui/HUIEventManager.h"
#include "ui/UIType.h"
#include "util/GameUtil.h"

namespace {

using Dictionary = AnalyticsTool::Dictionary;

// A local static exists from the first call on, so the opener can be set during static
// initialisation, whatever the order of the source files.
std::function<void()>& HomeOpener() {
  static std::function<void()> opener;
  return opener;
}

GameMgr::DailyHooks& DailyHookSet() {
  static GameMgr::DailyHooks hooks;
  return hooks;
}

// A host reset starts without the home screen's opener and the daily challenge's hooks; the
// menus and the daily challenge install them again.
struct ResetHook {
  ResetHook() {
    engine::OnHostReset([] {
      HomeOpener() = {};
      DailyHookSet() = {};
    });
  }
} resetHook;

void PushHome() { GameMgr::OpenHome(); }

void CloseViewsUnderLoadingCover() { ContextManager::Instance().PopAll({&UIType::SceneLoadingView}); }

}  // namespace

void GameMgr::SetHomeOpener(std::function<void()> opener) { HomeOpener() = std::move(opener); }

void GameMgr::OpenHome() {
  if (const auto& open = HomeOpener()) {
    open();
    return;
  }
  GameUtil::LogWarning("GameMgr: no home screen to open (the menus are not registered)");
}

void GameMgr::SetDailyHooks(DailyHooks hooks) { DailyHookSet() = std::move(hooks); }

const GameMgr::DailyHooks& GameMgr::Daily() { return DailyHookSet(); }

GameMgr::GameMgr() { InstallHooks(); }

GameMgr::~GameMgr() {
  ConfigExtend::ClearGameConfigSource();
  SceneMgr::SetGameHooks({});
  // The player data may be gone already (singletons go in reverse order); never make it anew.
  if (GameData::HasInstance()) GameData::SetTempConfigRestorer({});
}

void GameMgr::InstallHooks() {
  // The type query checks HasInstance first and gives UNKNOW without a manager; only the config
  // query goes straight to Instance().
  ConfigExtend::SetGameConfigSource([](GameType type) -> IGameConfig& { return Instance().GetGameConfig(type); },
                                    [] { return HasInstance() ? Instance().gameType : GameType::UNKNOW; });
  SceneMgr::SetGameHooks({[] { return HasInstance() ? Instance().gameType : GameType::UNKNOW; }, PushHome});
  GameData::SetTempConfigRestorer([](PrefsGameInfo& info, std::int32_t worldId, std::int32_t levelIndex) {
    LumoraManager::Instance().DisposeTempConfig(info, worldId, levelIndex);
  });
}


float GameMgr::Now() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

// ---- lookups ----

IGameMgr& GameMgr::GetManager(GameType type) {
  // The cache holds plain pointers to singletons and does not own them. LUMORA is the one type
  // with a manager; any other throws.
  auto it = managerCache.find(type);
  if (it != managerCache.end()) return *it->second;
  if (type != GameType::LUMORA)
    throw std::invalid_argument(GameUtil::Format("create game manager  ‘{0}’ failed.", GameTypeName(type)));
  IGameMgr* manager = &LumoraManager::Instance();
  managerCache.emplace(type, manager);
  return *manager;
}

IGameConfig& GameMgr::GetGameConfig(GameType type) {
  if (type != GameType::LUMORA)
    throw std::invalid_argument(GameUtil::Format("get game config  ‘{0}’ failed.", GameTypeName(type)));
  return LumoraManager::Instance();
}

IGameMgr& GameMgr::GetCurMgr() { return GetManager(gameType); }

IGameConfig& GameMgr::GetCurConfig() { return GetGameConfig(gameType); }

IConfigWorld* GameMgr::GetCurWorld() { return ConfigExtend::GetWorld(GetCurConfig(), currentWorldId); }

IConfigLevel* GameMgr::GetCurLevel() {
  return ConfigExtend::GetLevel(GetCurConfig(), currentWorldId, currentLevelIndex);
}

GameInfo::MODE GameMgr::GetGameMode() { return GetCurMgr().GetGameInfo().mode; }

PrefsGameInfo* GameMgr::GetCurPrefsGameInfo() { return GameData::Instance().GetGameInfo(gameType); }

// Indexes count from 0, the shown number from 1: index 4 is level 5.
std::string GameMgr::GetGameName() const { return GameUtil::Format("第{0}关", currentLevelIndex + 1); }

std::string GameMgr::CurrentLevel() const { return GameUtil::Format("{0}-{1}", currentWorldId, currentLevelIndex); }

std::int32_t GameMgr::GetProgress() { return GetProgress(currentWorldId); }

std::int32_t GameMgr::GetProgress(std::int32_t worldId) {
  return GameData::Instance().GetCompletedCount(gameType, worldId);
}

bool GameMgr::SetProgress(std::int32_t worldId, std::int32_t levelIndex) {
  // The completed count is also the index of the first level not yet completed. With 5 completed,
  // index 4 is a replay and returns false, while index 5 is recorded.
  if (levelIndex < GetProgress(worldId)) return false;
  GameData::Instance().SetLevelCompleted(gameType, worldId, levelIndex);
  return true;
}

bool GameMgr::IsLastWorld() { return ConfigExtend::IsLastWorld(GetCurConfig(), currentWorldId); }

bool GameMgr::IsLastLevelInWorld() {
  return currentLevelIndex + 1 == ConfigExtend::GetWorldLevelCount(GetCurConfig(), currentWorldId);
}

// ---- starting a level ----

void GameMgr::GameLaunch(GameType type, bool autoUseHint_) {
  gameType = type;
  autoUseHint = autoUseHint_;
  // InitGame reads the record of gameType, so the type has to be set first.
  InitGame();
  PlayGame(gameType, currentWorldId, currentLevelIndex);
}

void GameMgr::InitGame() {
  PrefsGameInfo* record = GetCurPrefsGameInfo();
  if (record && !record->IsUnlock) GameData::Instance().UnlockGame(gameType);
  IGameConfig& config = GetCurConfig();
  // The last played index belongs to the last played world; with several worlds the first
  // world would replay its completed levels and never reach the later worlds.
  std::int32_t lastWorld = record ? record->lastPlayWorldId : -1;
  // A recorded world that is no longer in the config counts as not stored, and play begins in the
  // first world.
  bool stored = lastWorld != -1 && ConfigExtend::GetWorld(config, lastWorld) != nullptr;
  currentWorldId = stored ? lastWorld : ConfigExtend::GetFirstWorldId(config);
  std::int32_t last = record ? record->lastPlayLevelIndex : -1;
  // LevelComplete writes -1 after a world's last level. A record of world 2 and -1 gives index 0
  // here and the world after 2 below; if 2 is the last world, it starts again at index 0.
  currentLevelIndex = last == -1 ? 0 : last;
  // -1 follows the last level of a world: the next world, as "next" would go on.
  if (last == -1 && stored && !ConfigExtend::IsLastWorld(config, lastWorld))
    currentWorldId = ConfigExtend::GetNextWorldId(config, lastWorld);
}

void GameMgr::PlayGame() { PlayGame(gameType, currentWorldId, currentLevelIndex); }

void GameMgr::PlayGame(GameType type, std::int32_t worldId, std::int32_t levelIndex) {
  GameUtil::LogFormat("play game {0} {1} {2}", GameTypeName(type), worldId, levelIndex);
  const std::string source = "GameStart";
  GameData& data = GameData::Instance();
  // Only a start from outside a play pays: a level started over one still in play (the
  // launch's level taken over by a shortcut) uses the vitality that play took.
  if (!isGameStart) {
    // At 0 vitality nothing is charged and the player is sent home; at 1 the start is still
    // allowed and leaves 0.
    if (data.Vit() <= 0) {
      data.CheckVit(true);
      BackHome("Vit Empty");
      return;
    }
    data.AddVit(-1, source, true);
  }

  auto* level = ConfigExtend::GetLevel<peskel::GameConfigLevel>(GetGameConfig(type), worldId, levelIndex);
  // The bundle is looked for only at the first level of a group, with that level's first image as
  // the probe; later levels start at once.
  if (!PeskelConfig::IsFirstLevelInGroup(*level)) {
    StartGame(source, type, worldId, levelIndex);
    return;
  }
  std::string group = level->groupName();
  // The answer can come after the manager is gone, and Instance() must not be called then.
  engine::OwnerHandle alive = Handle();
  Res::CheckBundleExist(level->Get1ImgPath(), LoadType::PNG, [=](bool exists) {
    if (!alive.IsAlive()) return;
    if (exists)
      Instance().StartGame(source, type, worldId, levelIndex);
    else
      GameMgrDownload::Offer(
          group,
          [=] {
            if (alive.IsAlive()) Instance().StartGame(source, type, worldId, levelIndex);
          },
          [alive] {
            if (alive.IsAlive()) Instance().EnterMain();
          });
  });
}

void GameMgr::StartGame(const std::string& source, GameType type, std::int32_t worldId, std::int32_t levelIndex) {
  GameUtil::LogFormat("StartGame:{0}", levelIndex);
  GameData& data = GameData::Instance();
  data.CheckRecoverVit(true);
  AdTool::inst().RequestDefault(source);

  gameStartTime = Now();
  // Set before the calls below, because CheckAddTempData and CurrentLevel() read these fields, not
  // the parameters.
  gameType = type;
  currentWorldId = worldId;
  currentLevelIndex = levelIndex;
  data.SetLastPlayGame(type);
  data.SetLastPlayWorldId(worldId);
  data.SetLastPlayLevelIndex(levelIndex);

  CheckAddTempData();
  GetManager(type).Preload();

  WhenLevelReady(type, worldId, levelIndex, [type, worldId, levelIndex] {
    GameMgr& self = Instance();
    // Views are closed only when the level is ready, so the old ones stay up during the load.
    CloseViewsUnderLoadingCover();
    self.GetManager(type).PlayGame(worldId, levelIndex, GameInfo::MODE::Normal);
    ContextManager::PushContext(std::make_shared<GameContext>(""), false);
    // From here on another PlayGame is free, until LevelComplete, BackHome or EnterMain clears the
    // flag.
    self.isGameStart = true;
    self.upInputTime = Now();
    self.LoadNextWorldRes();
  });

  Dictionary params{{"level", CurrentLevel()}};
  // Sent without waiting for the level to be ready, so it counts requested starts, not opened
  // views.
  AnalyticsTool::Instance().EventBuild(source, &params);
}

void GameMgr::WhenLevelReady(GameType type, std::int32_t worldId, std::int32_t levelIndex,
                             std::function<void()> ready) {
  // The handle is checked both in the posted call and after the load, since the manager can go
  // during either wait.
  engine::OwnerHandle alive = Handle();
  engine::MainThread::Post([alive, type, worldId, levelIndex, ready = std::move(ready)] {
    if (!alive.IsAlive()) return;
    auto* level = ConfigExtend::GetLevel<peskel::GameConfigLevel>(Instance().GetGameConfig(type), worldId, levelIndex);
    // The level keeps its parsed rectangles; the text asset is needed only while it loads.
    level->LoadRects(ResUser(), [alive, ready](const std::vector<peskel::ConfigRect>&) {
      if (alive.IsAlive()) ready();
    });
  });
}

void GameMgr::PlayNextLevel() {
  CheckAddTempData();
  if (IsLastLevelInWorld()) {
    if (IsLastWorld()) {
      SceneMgr::DelayLoadToHome(0, true);
      return;
    }
    currentWorldId = ConfigExtend::GetNextWorldId(GetCurConfig(), currentWorldId);
    currentLevelIndex = 0;
  } else if (PrefsGameInfo* record = GetCurPrefsGameInfo()) {
    // LevelComplete has already moved the record on: after finishing index 4 it holds 5. After a
    // timeout it is still 4, so the same level is played again.
    currentLevelIndex = record->lastPlayLevelIndex;
  }
  PlayGame(gameType, currentWorldId, currentLevelIndex);
}

void GameMgr::PlayDailyGame(const std::string& title) {
  PlayDailyGame(gameType, currentWorldId, currentLevelIndex, title);
}

void GameMgr::PlayDailyGame(GameType type, std::int32_t worldId, std::int32_t levelIndex, const std::string& title) {
  GameUtil::LogFormat("play daily game {0} {1} {2}", GameTypeName(type), worldId, levelIndex);
  GameData& data = GameData::Instance();
  // A daily start costs 1 vitality whatever isGameStart says, and at 0 the call ends after
  // CheckVit without going home.
  if (data.Vit() <= 0) {
    data.CheckVit(true);
    return;
  }
  const std::string source = "DailyGameStart";
  data.AddVit(-1, source, true);
  data.CheckRecoverVit(true);
  AdTool::inst().RequestDefault(source);
  gameStartTime = Now();
  gameType = type;
  currentWorldId = worldId;
  currentLevelIndex = levelIndex;
  CheckAddTempData();
  GetManager(type).Preload();
  // Views close at once here, unlike in StartGame, and this path has no bundle check or prefetch.
  CloseViewsUnderLoadingCover();

  WhenLevelReady(type, worldId, levelIndex, [type, worldId, levelIndex, title] {
    GameMgr& self = Instance();
    self.GetManager(type).PlayGame(worldId, levelIndex, GameInfo::MODE::Daily);
    ContextManager::PushContext(std::make_shared<GameContext>(title), false);
    self.isGameStart = true;
    self.upInputTime = Now();
  });

  Dictionary params{{"level", CurrentLevel()}};
  AnalyticsTool::Instance().EventBuild(source, &params);
}

void GameMgr::LoadNextWorldRes() {
  auto* level = GetCurLevelTo<peskel::GameConfigLevel>();
  if (!level) return;
  peskel::GameConfigLevel* last = PeskelConfig::GetLastLevelInGroup(*level);
  // The match is exact, so playing through a group in order asks for the next one at a single
  // level, the one whose id is kNextGroupDistance below the last.
  if (!last || last->uId() - level->uId() != kNextGroupDistance) return;
  std::string group = PeskelConfig::GetNextGroupName(level->groupId());
  if (group.empty()) return;
  GameMgrDownload::Prefetch(group);
}

void GameMgr::CheckAddTempData() {
  if (PrefsGameInfo* record = GetCurPrefsGameInfo())
    LumoraManager::Instance().DisposeTempConfig(*record, currentWorldId, currentLevelIndex);
}

// ---- during and after a play ----

void GameMgr::ResurgenceGame() {
  // The continued play takes no new vitality, and setting the flag again keeps a restart over it
  // free.
  isGameStart = true;
  Dictionary params{{"level", CurrentLevel()}};
  AnalyticsTool::Instance().EventBuild("GameFailedContinue", &params);
  GetCurMgr().ResurgenceGame();
  ContextManager::PushContext(std::make_shared<GameContext>(""), false);
}

void GameMgr::LevelComplete(bool isTimeout) {
  CheckAddTempData();
  GameData& data = GameData::Instance();
  data.CheckRecoverVit(true);
  isGameStart = false;
  float useTime = Now() - gameStartTime;
  // Restarting the clock means a play continued by ResurgenceGame reports only the time since this
  // point at its next end.
  gameStartTime = Now();

  Dictionary params;
  std::string eventName = "GameFinish";
  bool advanced = false;
  if (GetGameMode() == GameInfo::MODE::Daily) {
    eventName = "Daily" + eventName;
    const DailyHooks& daily = Daily();
    if (daily.completeProgress)
      daily.completeProgress();
    else
      GameUtil::LogWarning("GameMgr: no daily challenge to count the finished stage (it is not registered)");
    params["daily_time"] = daily.curTime ? daily.curTime() : std::string();
  } else {
    advanced = SetProgress(currentWorldId, currentLevelIndex);
    if (PrefsGameInfo* record = GetCurPrefsGameInfo()) {
      // InitGame takes -1 as the sign to go on to the next world; before the last level a win
      // moves the record on by one and a timeout leaves it.
      if (IsLastLevelInWorld())
        record->lastPlayLevelIndex = -1;
      else if (!isTimeout)
        ++record->lastPlayLevelIndex;
    }
  }

  if (!isTimeout) {
    data.SetHasFinishTutorial(true);
    // Below 5 a win gives back the point the start took: from 5 the start leaves 4 and the win
    // makes 5 again, but from 7 it leaves 6 and nothing is returned.
    if (data.Vit() <= 4) data.AddVit(1, eventName, true);
    data.CompleteGameGuide(gameType);
  }

  params["level"] = CurrentLevel();
  params["isTimeout"] = isTimeout;
  params["use_time"] = useTime;
  AnalyticsTool::Instance().EventBuild(eventName, &params);

  if (IConfigLevel* level = GetCurLevel(); level && level->uId() >= kOpenAdLevelId) AdTool::inst().UnlockAd();

  // Goes out last, so listeners find progress, record and vitality already updated. bool_param1
  // stays false for a replay and in daily mode.
  stUIEventParams event;
  event.int_param1 = currentWorldId;
  event.int_param2 = currentLevelIndex;
  event.bool_param1 = advanced;
  event.bool_param2 = isTimeout;
  event.gameType = gameType;
  HUIEventManager::Instance().DispatchUIEvent(enUIEventID::UI_Game_Completed, event);
}

void GameMgr::DoHint(const std::string& source) {
  GameUtil::Log("hint " + source);
  // The hint itself is left to the listeners of this event; this method only sends it and reports
  // to analytics.
  HUIEventManager::Instance().DispatchUIEvent(enUIEventID::UI_Game_Hint);
  Dictionary params{{"level", CurrentLevel()}, {"game", GameTypeName(gameType)}, {"time", Now()}, {"source", source}};
  AnalyticsTool::Instance().EventBuild("game_hint", &params);
}

void GameMgr::BackHome(const std::string& source) {
  isGameStart = false;
  ContextManager::Instance().PopAll();
  SceneMgr::DelayLoadToHome(kBackHomeDelay, false, PushHome);
  Dictionary params{{"level", CurrentLevel()}, {"useTime", Now() - gameStartTime}};
  AnalyticsTool::Instance().EventBuild("game_back_home_" + source, &params);
}

void GameMgr::EnterMain() {
  // A failed or cancelled download may come over a play (the launch's level, taken over by
  // another start): nothing of it may stay over home.
  isGameStart = false;
  ContextManager::Instance().PopAll();
  // Unlike BackHome, this goes without kBackHomeDelay and sends no analytics event.
  SceneMgr::LoadSceneAsync(SceneMgr::HOME_SCENE, false, PushHome);
}

bool GameMgr::IsTutorialLevel() {
  // Goes by the level's id, not its index in the world; when no level is found the answer is
  // false.
  const IConfigLevel* level = GetCurLevel();
  return level && level->uId() == kTutorialLevelId;
}
