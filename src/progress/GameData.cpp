/*
 * Loads the player's progress, repairs it, brings it in line with the configured levels and then
 * serves reads and changes on the document in memory. Init has to run first: it loads, clamps,
 * adds what the configuration has gained and saves if anything changed. Later calls find a game's
 * record through GetGameInfo, which checks a map of indices against the document. Balance changes
 * go through ChangeBalance, which can report them and delay them. Changes stay in memory until
 * SaveData hands the document to PrefsManager.
 */
#include "progress/GameData.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <type_traits>

#include "config/ConfigExtend.h"
#include "progress/JsonFields.h"
#include "progress/PrefsKey.h"
#include "progress/PrefsManager.h"
#include "progress/ProgressNames.h"
#include "progress/StoredJson.h"
#include "platform/core/Timer.h"
#include "util/GameUtil.h"

namespace {

std::int64_t NowSeconds() { return GameUtil::Time::GetTimeStampByUtcNow(); }

}  // namespace

std::string GameData::UserKey(const std::string& name) { return GameUtil::Format(PrefsKey::USER_KEY_FORMAT, name); }

void GameData::Init() {
  needsSave_ = false;
  prefsInfo = LoadDocument();
  // The map holds indices into the document just replaced, so the old entries have to go before
  // any lookup.
  games.clear();
  bool created = HandleConfig();
  // SaveData returns at once while this is false, so it must be set before the save below.
  hasInit = true;
  // The prepared document reaches the file at once, so a first start, a repair or levels
  // added by a content update are not lost.
  if (created || needsSave_) SaveData(true);
  needsSave_ = false;
}

// Returns a usable document for each kind of stored text: empty text gives a new record, a broken
// object keeps what could be read, and anything else is replaced by a new record. Repairs only set
// needsSave_; the write is left to Init.
PrefsInfo GameData::LoadDocument() {
  const std::string text = PrefsManager::inst().GetString(UserKey(GAME_PREFS), "");
  PrefsInfo info;
  if (text.empty()) {
    GameUtil::Log("GameData: no stored progress; starting a new player");
    return info;
  }
  progress_json::StoredJson parsed = progress_json::ParseStoredJson(text);
  progress_json::Recovery recovery;
  if (parsed.value.is_object()) {
    // A currency that cannot be read takes a new player's value.
    info.user = {START_VIT, START_STAR, START_COIN};
    ReadJson(parsed.value, info, &recovery);
    if (!parsed.complete) {
      recovery.Bad("(document)", "cut off or broken (" + parsed.error + "); what stood before the break is kept");
    }
    // A built game record means the document was initialised, whatever its version says.
    if (info.version == 0 && !info.games.empty()) info.version = 1;
  } else {
    GameUtil::LogErrorFormat("GameData: the stored progress cannot be read ({0}); starting a new player",
                             parsed.error.empty() ? std::string("not a JSON object") : parsed.error);
    info = PrefsInfo{};
    recovery.Bad("(document)", "unreadable");
  }
  if (!recovery.Problems().empty()) {
    for (const std::string& problem : recovery.Problems()) {
      GameUtil::LogErrorFormat("GameData: stored progress {0}; it takes its default", problem);
    }
    // The damaged file is put aside before needsSave_ makes Init write the repaired document.
    PrefsManager::inst().KeepFileAside("the stored progress is damaged");
    needsSave_ = true;
  }
  if (ClampToRanges(info)) needsSave_ = true;
  return info;
}

// Returns true only if some value was changed, for example a coin balance of -5 taken as 0. The
// refill clock is skipped at version 0 because HandleConfig sets it for a new player.
bool GameData::ClampToRanges(PrefsInfo& info) {
  bool clamped = false;
  auto clamp = [&clamped](const char* member, auto& value, auto low, auto high) {
    using V = std::remove_reference_t<decltype(value)>;
    // The bounds are cast to the member's own type, so one lambda serves the 32-bit balances and
    // the clock, which is compared with a 64-bit time.
    const V taken = std::clamp<V>(value, static_cast<V>(low), static_cast<V>(high));
    if (taken == value) return;
    GameUtil::LogWarningFormat("GameData: stored progress {0} is {1}, out of range; taken as {2}", member, value, taken);
    value = taken;
    clamped = true;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  clamp("user.vit", info.user.vit, 0, kMax);
  clamp("user.star", info.user.star, 0, kMax);
  clamp("user.coin", info.user.coin, 0, kMax);
  // A refill clock in the future would hold the refill back until then.
  if (info.version != 0) clamp("lastRecoverVitTime", info.lastRecoverVitTime, 0, NowSeconds());
  return clamped;
}

// The starting balances and clock must be set before CheckRecoverVit, which computes from both.
// The version rises only when a game record was created, and that result also tells Init to save.
bool GameData::HandleConfig() {
  if (prefsInfo.version == 0) {
    prefsInfo.user.vit = START_VIT;
    prefsInfo.user.star = START_STAR;
    prefsInfo.user.coin = START_COIN;
    prefsInfo.lastRecoverVitTime = NowSeconds();
  }
  // Without an event the refill is added straight to prefsInfo, so nothing is reported and
  // GameData::Instance() is not needed during Init.
  CheckRecoverVit(false);
  bool created = InitGamePrefs(GameType::LUMORA);
  if (created) ++prefsInfo.version;
  return created;
}

// Indices are stored and not pointers, because adding a record may move the others in memory.
void GameData::RebuildGames() {
  games.clear();
  for (std::size_t i = 0; i < prefsInfo.games.size(); ++i) games.emplace(prefsInfo.games[i].gId, i);
}

// A cached index is used only if it is in range and its record has the wanted gId; otherwise the
// map is rebuilt once and asked again. Null means the document has no such record. Don't hold the
// pointer while records are added, since they may move.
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

PrefsLevelInfo ConfiguredLevel(const IConfigLevel& level, std::size_t index) {
  PrefsLevelInfo entry;
  entry.Id = level.uId();
  entry.worldId = level.worldId();
  entry.index = static_cast<std::int32_t>(index);
  entry.IsTemp = false;
  return entry;
}

// What AddConfigured added to a record; InitGamePrefs uses it only for the log line, as entries
// changed in place are not counted.
struct Added {
  int worlds = 0;
  int levels = 0;
};

// Gives the record one entry per configured world in configuration order, each listing the
// world's levels in level-index order, as a new player's record has them: stored entries
// keep their flags, what the record lacks is added, and a stored entry that stood for a
// generated level where the configuration now has a level becomes that level's. Stored
// worlds the configuration no longer has stay, after the configured ones.
Added AddConfigured(PrefsGameInfo& info, const std::vector<IConfigWorld*>& configured) {
  Added added;
  std::vector<PrefsWorldInfo> worlds;
  // Marks the stored worlds already moved out, so that none is matched twice or copied again,
  // emptied, by the last loop.
  std::vector<bool> taken(info.worlds.size(), false);
  for (IConfigWorld* world : configured) {
    PrefsWorldInfo entry;
    entry.worldId = world->uId();
    for (std::size_t s = 0; s < info.worlds.size(); ++s) {
      if (taken[s] || info.worlds[s].worldId != world->uId()) continue;
      taken[s] = true;
      entry = std::move(info.worlds[s]);
      break;
    }
    const auto& levels = world->Levels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
      // With 3 stored levels and 5 configured, indices 3 and 4 are appended and the count rises by
      // 2. Stored levels past the configured ones are not visited and stay.
      if (i >= entry.levels.size()) {
        entry.levels.push_back(ConfiguredLevel(*levels[i], i));
        ++added.levels;
        continue;
      }
      PrefsLevelInfo& stored = entry.levels[i];
      // Only the identity fields are replaced, so the progress stored in the entry is kept.
      if (stored.IsTemp || stored.Id == 0) {
        const PrefsLevelInfo configuredLevel = ConfiguredLevel(*levels[i], i);
        stored.Id = configuredLevel.Id;
        stored.worldId = configuredLevel.worldId;
        stored.index = configuredLevel.index;
        stored.IsTemp = false;
      }
    }
    worlds.push_back(std::move(entry));
  }
  for (std::size_t s = 0; s < info.worlds.size(); ++s) {
    if (!taken[s]) worlds.push_back(std::move(info.worlds[s]));
  }
  // Must be counted before info.worlds is replaced. Stored worlds 1, 2 and 9 with 1, 2 and 3
  // configured give four entries, so one was added.
  added.worlds = static_cast<int>(worlds.size()) - static_cast<int>(info.worlds.size());
  info.worlds = std::move(worlds);
  return added;
}

}  // namespace

// Returns true only for a record initialised in this call. For an existing record, changes are
// signalled through needsSave_ instead, so the document version does not rise for a content
// update.
bool GameData::InitGamePrefs(GameType gameType) {
  // The configuration is read first, so a kind without one leaves the document unchanged.
  const std::vector<IConfigWorld*>& configured = ConfigExtend::Get(gameType).Worlds();
  PrefsGameInfo* info = GetGameInfo(gameType);
  const bool isNew = !info || info->version == 0;
  if (!info) {
    PrefsGameInfo record;
    record.gId = gameType;
    prefsInfo.games.push_back(std::move(record));
    // The new record makes the sizes differ, so this lookup rebuilds the map and finds it.
    info = GetGameInfo(gameType);
  }
  // The whole record is compared afterwards, because reordered worlds and converted entries change
  // it without raising the counts in Added.
  const PrefsGameInfo before = *info;
  const Added added = AddConfigured(*info, configured);
  if (isNew) {
    info->version = 1;
    info->IsUnlock = true;
    return true;
  }
  if (added.worlds > 0 || added.levels > 0) {
    GameUtil::LogFormat("GameData: {0} stored progress gets the {1} worlds and {2} levels configured since", progress::KindName(gameType),
                        added.worlds, added.levels);
  }
  if (!(*info == before)) needsSave_ = true;
  // The checks for empty lists protect the back() calls, which need at least one element.
  if (info->version == 1 && !info->worlds.empty() && !info->worlds.back().levels.empty() && tempConfigRestorer) {
    const PrefsLevelInfo& last = info->worlds.back().levels.back();
    tempConfigRestorer(*info, info->worlds.back().worldId, last.index);
  }
  return false;
}

// The last-play accessors work on the record of LastPlayGame(); without one, reads give -1 and
// writes do nothing.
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

// Without an event the amount is added at once and the delay has no effect. With one, the balance
// itself changes only when the delay is over: 100 coins plus 20 with a delay of 0.5 stay at 100
// until the timer fires, and the report then carries 100 and 120.
void GameData::ChangeBalance(std::int32_t PrefsUserInfo::*balance, BalanceChange::Balance kind, std::int32_t amount,
                             const std::string& source, bool needEvent, float delay) {
  if (!needEvent) {
    prefsInfo.user.*balance += amount;
    return;
  }
  // Everything is captured by value and the instance is looked up again, because the timer may
  // fire after this call has returned or the GameData is gone.
  auto apply = [balance, kind, amount, source, delay] {
    if (!GameData::HasInstance()) return;
    PrefsUserInfo& user = GameData::Instance().prefsInfo.user;
    BalanceChange change;
    change.balance = kind;
    change.oldValue = user.*balance;
    user.*balance += amount;
    change.newValue = user.*balance;
    change.needEvent = true;
    change.delay = delay;
    change.source = source;
    ProgressReport::BalanceChanged(change);
  };
  if (delay > 0) {
    engine::Timer::Register(delay, apply);
  } else {
    apply();
  }
}

// The refill clock restarts right away, even if the vit is added after a delay.
void GameData::AddVit(std::int32_t vit, const std::string& source, bool needEvent, float delayDispatchEvent) {
  ResetVitTime();
  ChangeBalance(&PrefsUserInfo::vit, BalanceChange::Balance::Vit, vit, source, needEvent, delayDispatchEvent);
}

void GameData::AddCoin(std::int32_t coin, const std::string& source, bool needEvent, float delayDispatchEvent) {
  ChangeBalance(&PrefsUserInfo::coin, BalanceChange::Balance::Coin, coin, source, needEvent,
                delayDispatchEvent);
}

void GameData::AddStar(std::int32_t star, const std::string& source, bool needEvent, float delayDispatchEvent) {
  ChangeBalance(&PrefsUserInfo::star, BalanceChange::Balance::Star, star, source, needEvent,
                delayDispatchEvent);
}

bool GameData::CheckVit(bool isTop) {
  if (Vit() > 0) return true;
  if (isTop) ProgressReport::ShowTip(VIT_SHORT_TIP, 2);
  return false;
}

void GameData::CheckRecoverVit(bool needEvent) {
  // At or above the maximum the clock is moved to now, so time spent full does not count towards a
  // later refill, and a higher balance is not cut down.
  if (Vit() > MAX_RECOVER_VIT - 1) {
    ResetVitTime();
    return;
  }
  std::int64_t n = (NowSeconds() - prefsInfo.lastRecoverVitTime) / RECOVER_VIT_SECONDS;
  // The lower bound covers a clock ahead of the current time. The upper one keeps n small enough
  // for the cast to 32 bits after a long absence.
  n = std::clamp<std::int64_t>(n, 0, MAX_RECOVER_VIT);
  // Fills up to the maximum and no further: if that were 5, a balance of 3 with n at 4 would make
  // n 2.
  if (Vit() + n > MAX_RECOVER_VIT - 1) n = MAX_RECOVER_VIT - Vit();
  if (n > 0) AddVit(static_cast<std::int32_t>(n), "time_recover", needEvent, 0);
}

void GameData::ResetVitTime() { prefsInfo.lastRecoverVitTime = NowSeconds(); }

// The time formatted is what has passed since the clock was last reset, or zero at a full balance.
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

// Only an improvement counts: a level stored with 2 stars and played for 3 gains 1, and a later
// result of 2 gains nothing. The gain is returned and also added to the star balance with an
// event.
std::int32_t GameData::RecordLevelStars(GameType gameType, std::int32_t worldId, std::int32_t levelIndex,
                                       std::int32_t stars) {
  PrefsGameInfo* info = GetGameInfo(gameType);
  PrefsLevelInfo* level = info ? info->GetLevel(worldId, levelIndex) : nullptr;
  if (!level) return 0;
  stars = std::clamp(stars, 0, 3);
  if (stars <= level->stars) return 0;
  const std::int32_t gained = stars - level->stars;
  level->stars = stars;
  AddStar(gained, "level_stars", true);
  return gained;
}

std::int32_t GameData::LevelStars(GameType gameType, std::int32_t worldId, std::int32_t levelIndex) {
  PrefsGameInfo* info = GetGameInfo(gameType);
  PrefsLevelInfo* level = info ? info->GetLevel(worldId, levelIndex) : nullptr;
  return level ? level->stars : 0;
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

// Any one of three conditions opens the world: every configured level completed, enough stars, or
// id 1. The test for more than zero completed keeps a world without levels from counting as
// finished. The unlock is written to the record but not saved here.
bool GameData::ApplyUnlockRule(GameType gameType, PrefsWorldInfo& world) {
  IConfigWorld* config = ConfigExtend::GetWorld(ConfigExtend::Get(gameType), world.worldId);
  if (!config || !config->needUnlock()) return false;
  std::int32_t completed = world.CompletedCount();
  bool unlocked = (completed > 0 && completed >= ConfigExtend::LevelCount(config)) ||
                  Star() >= config->unlockStar() || config->uId() == 1;
  if (unlocked) world.IsUnlock = true;
  return unlocked;
}

// A world without a record counts as locked. With unlockByLogic this is more than a query, since a
// rule that is met sets the stored flag; without it only that flag is read.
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
  // The write is requested apart from SaveData, so it also happens when that returned early
  // because Init has not run.
  if (PrefsManager::HasInstance() && PrefsManager::inst().hasInit) PrefsManager::inst().ManualySave();
}
