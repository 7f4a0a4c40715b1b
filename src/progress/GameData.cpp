#include "progress/GameData.h"

#include <algorithm>
#include <exception>

#include "config/ConfigExtend.h"
#include "progress/PrefsKey.h"
#include "progress/PrefsManager.h"
#include "progress/ProgressNames.h"
#include "platform/core/Timer.h"
#include "ui/HUIEventManager.h"
#include "ui/TipsManager.h"
#include "util/GameUtil.h"

namespace {

std::int64_t NowSeconds() { return GameUtil::Time::GetTimeStampByUtcNow(); }

}  // namespace

std::string GameData::UserKey(const std::string& name) { return GameUtil::Format(PrefsKey::USER_KEY_FORMAT, name); }

void GameData::Init() {
  std::optional<PrefsInfo> stored;
  try {
    stored = PrefsManager::inst().GetValue<PrefsInfo>(UserKey(GAME_PREFS));
  } catch (const std::exception& e) {
    GameUtil::LogErrorFormat("GameData: the stored progress cannot be decoded ({0}); starting a new player", e.what());
  }
  prefsInfo = stored ? std::move(*stored) : PrefsInfo{};
  games.clear();
  bool created = HandleConfig();
  hasInit = true;
  // The prepared document reaches the file at once, so a first start is not lost.
  if (created) SaveData(true);
}

bool GameData::HandleConfig() {
  if (prefsInfo.version == 0) {
    prefsInfo.user.vit = START_VIT;
    prefsInfo.user.star = START_STAR;
    prefsInfo.user.coin = START_COIN;
    prefsInfo.lastRecoverVitTime = NowSeconds();
  }
  CheckRecoverVit(false);
  bool created = InitGamePrefs(GameType::LUMORA);
  if (created) ++prefsInfo.version;
  return created;
}

void GameData::RebuildGames() {
  games.clear();
  for (std::size_t i = 0; i < prefsInfo.games.size(); ++i) games.emplace(prefsInfo.games[i].gId, i);
}

PrefsGameInfo* GameData::GetGameInfo(GameType gameType) {
  if (games.size() != prefsInfo.games.size()) RebuildGames();
  auto it = games.find(gameType);
  if (it == games.end() || it->second >= prefsInfo.games.size() || prefsInfo.games[it->second].gId != gameType) {
    RebuildGames();
    it = games.find(gameType);
    if (it == games.end()) return nullptr;
  }
  return &prefsInfo.games[it->second];
}

namespace {

// One entry per configured world in order, each listing the world's levels in level-index
// order.
std::vector<PrefsWorldInfo> BuildWorlds(GameType gameType) {
  std::vector<PrefsWorldInfo> worlds;
  for (IConfigWorld* world : ConfigExtend::Get(gameType).Worlds()) {
    PrefsWorldInfo stored;
    stored.worldId = world->uId();
    const auto& levels = world->Levels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
      PrefsLevelInfo level;
      level.Id = levels[i]->uId();
      level.worldId = levels[i]->worldId();
      level.index = static_cast<std::int32_t>(i);
      level.IsTemp = false;
      stored.levels.push_back(level);
    }
    worlds.push_back(std::move(stored));
  }
  return worlds;
}

}  // namespace

bool GameData::InitGamePrefs(GameType gameType) {
  PrefsGameInfo* info = GetGameInfo(gameType);
  if (!info || info->version == 0) {
    // Built from the configuration once; levels configured later are not appended. The
    // configuration is read first, so a kind without one leaves the document unchanged.
    std::vector<PrefsWorldInfo> worlds = BuildWorlds(gameType);
    if (!info) {
      PrefsGameInfo added;
      added.gId = gameType;
      prefsInfo.games.push_back(std::move(added));
      info = GetGameInfo(gameType);
    }
    info->version = 1;
    info->IsUnlock = true;
    for (auto& world : worlds) info->worlds.push_back(std::move(world));
    return true;
  }
  if (info->version == 1 && !info->worlds.empty() && !info->worlds.back().levels.empty() && tempConfigRestorer) {
    const PrefsLevelInfo& last = info->worlds.back().levels.back();
    tempConfigRestorer(*info, info->worlds.back().worldId, last.index);
  }
  return false;
}

std::int32_t GameData::LastPlayWorldId() {
  PrefsGameInfo* info = GetGameInfo(LastPlayGame());
  return info ? info->lastPlayWorldId : -1;
}
void GameData::SetLastPlayWorldId(std::int32_t v) {
  if (PrefsGameInfo* info = GetGameInfo(LastPlayGame())) info->lastPlayWorldId = v;
}
std::int32_t GameData::LastPlayLevelIndex() {
  PrefsGameInfo* info = GetGameInfo(LastPlayGame());
  return info ? info->lastPlayLevelIndex : -1;
}
void GameData::SetLastPlayLevelIndex(std::int32_t v) {
  if (PrefsGameInfo* info = GetGameInfo(LastPlayGame())) info->lastPlayLevelIndex = v;
}

void GameData::ChangeBalance(std::int32_t PrefsUserInfo::*balance, enUIEventID eventID, std::int32_t amount,
                             const std::string& source, bool needEvent, float delay) {
  if (!needEvent) {
    prefsInfo.user.*balance += amount;
    return;
  }
  auto apply = [balance, eventID, amount, source, delay] {
    if (!GameData::HasInstance()) return;
    PrefsUserInfo& user = GameData::Instance().prefsInfo.user;
    stUIEventParams par;
    par.int_param1 = user.*balance;
    user.*balance += amount;
    par.int_param2 = user.*balance;
    par.bool_param1 = true;
    par.float_param1 = delay;
    par.source = source;
    HUIEventManager::Instance().DispatchUIEvent(eventID, par);
  };
  if (delay > 0) {
    engine::Timer::Register(delay, apply);
  } else {
    apply();
  }
}

void GameData::AddVit(std::int32_t vit, const std::string& source, bool needEvent, float delayDispatchEvent) {
  ResetVitTime();
  ChangeBalance(&PrefsUserInfo::vit, enUIEventID::Data_PlayerVit_Changed, vit, source, needEvent, delayDispatchEvent);
}

void GameData::AddCoin(std::int32_t coin, const std::string& source, bool needEvent, float delayDispatchEvent) {
  ChangeBalance(&PrefsUserInfo::coin, enUIEventID::Data_PlayerCoin_Changed, coin, source, needEvent,
                delayDispatchEvent);
}

void GameData::AddStar(std::int32_t star, const std::string& source, bool needEvent, float delayDispatchEvent) {
  ChangeBalance(&PrefsUserInfo::star, enUIEventID::Data_PlayerStar_Changed, star, source, needEvent,
                delayDispatchEvent);
}

bool GameData::CheckVit(bool isTop) {
  if (Vit() > 0) return true;
  if (isTop) TipsManager::GetSingleton().Add("体力不足!", 2);
  return false;
}

void GameData::CheckRecoverVit(bool needEvent) {
  if (Vit() > MAX_RECOVER_VIT - 1) {
    ResetVitTime();
    return;
  }
  std::int64_t n = (NowSeconds() - prefsInfo.lastRecoverVitTime) / RECOVER_VIT_SECONDS;
  n = std::clamp<std::int64_t>(n, 0, MAX_RECOVER_VIT);
  if (Vit() + n > MAX_RECOVER_VIT - 1) n = MAX_RECOVER_VIT - Vit();
  if (n > 0) AddVit(static_cast<std::int32_t>(n), "time_recover", needEvent, 0);
}

void GameData::ResetVitTime() { prefsInfo.lastRecoverVitTime = NowSeconds(); }

std::string GameData::GetRecoverVitTime() {
  if (Vit() > MAX_RECOVER_VIT - 1) return GameUtil::Time::GetTimeStr(0);
  return GameUtil::Time::GetTimeStr(NowSeconds() - prefsInfo.lastRecoverVitTime);
}

void GameData::UnlockGame(GameType gameType) {
  if (PrefsGameInfo* info = GetGameInfo(gameType)) info->IsUnlock = true;
}

void GameData::SetLevelCompleted(GameType gameType, std::int32_t worldId, std::int32_t levelIndex) {
  GameUtil::LogFormat("SetLevelCompleted :{0}-{1}-{2}", progress::KindName(gameType), worldId, levelIndex);
  if (PrefsGameInfo* info = GetGameInfo(gameType)) info->SetLevelCompleted(worldId, levelIndex);
}

void GameData::CompleteGameGuide(GameType gameType) {
  GameUtil::LogFormat("SetGuide :{0} ", progress::KindName(gameType));
  if (PrefsGameInfo* info = GetGameInfo(gameType)) info->IsGuide = true;
}

std::int32_t GameData::GetCompletedCount(GameType gameType, std::int32_t worldId) {
  PrefsGameInfo* info = GetGameInfo(gameType);
  return info ? info->GetCompleteCount(worldId) : 0;
}

std::int32_t GameData::GetCompletedCount(GameType gameType) {
  PrefsGameInfo* info = GetGameInfo(gameType);
  return info ? info->GetAllCompleteCount() : 0;
}

PrefsWorldInfo* GameData::GetStoredWorld(GameType gameType, std::int32_t worldId) {
  PrefsGameInfo* info = GetGameInfo(gameType);
  return info ? info->GetWorld(worldId) : nullptr;
}

bool GameData::ApplyUnlockRule(GameType gameType, PrefsWorldInfo& world) {
  IConfigWorld* config = ConfigExtend::GetWorld(ConfigExtend::Get(gameType), world.worldId);
  if (!config || !config->needUnlock()) return false;
  std::int32_t completed = world.CompletedCount();
  bool unlocked = (completed > 0 && completed >= ConfigExtend::LevelCount(config)) ||
                  Star() >= config->unlockStar() || config->uId() == 1;
  if (unlocked) world.IsUnlock = true;
  return unlocked;
}

bool GameData::IsWorldLock(GameType gameType, std::int32_t worldId, bool unlockByLogic) {
  PrefsWorldInfo* world = GetStoredWorld(gameType, worldId);
  if (!world) return true;
  if (world->IsUnlock || !unlockByLogic) return !world->IsUnlock;
  return !ApplyUnlockRule(gameType, *world);
}

bool GameData::CheckUnlockWorld(GameType gameType, std::int32_t worldId) {
  return !IsWorldLock(gameType, worldId, true);
}

void GameData::SaveData(bool writeIO) {
  if (!hasInit) return;
  // Stored whether or not the network is reachable: progress made offline is kept.
  PrefsManager::inst().SetValue(UserKey(GAME_PREFS), prefsInfo);
  if (writeIO) PrefsManager::inst().ManualySave();
}

void GameData::OnApplicationPause(bool pause) {
  if (!pause) return;
  SaveData(false);
  if (PrefsManager::HasInstance() && PrefsManager::inst().hasInit) PrefsManager::inst().ManualySave();
}
