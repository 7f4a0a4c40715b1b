/*
 * Runs a daily stage from the choice of a date to its counted result. PlayGame makes sure the
 * level pool is filled or waits for it, then StartStage remembers the date, draws a level and
 * hands it to GameMgr. CompleteProgress later raises the count of the remembered date, and
 * NextDaily starts again from the same date. Records, pool and first month live in GameData's
 * document, so changes last only once SaveData has run; the remembered date, the waiting start and
 * the count of open checks live in this object alone.
 */
#include "daily/DailyManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "analytics/AnalyticsTool.h"
#include "config/ConfigExtend.h"
#include "config/GameConfigLevel.h"
#include "config/PeskelConfig.h"
#include "daily/DailyContext.h"
#include "launch/scenes/SceneMgr.h"
#include "platform/core/Clock.h"
#include "platform/core/Host.h"
#include "play/GameMgr.h"
#include "play/LumoraGameController.h"
#include "progress/GameData.h"
#include "resources/LoadType.h"
#include "resources/Res.h"
#include "ui/ContextManager.h"
#include "util/GameUtil.h"

namespace {

DailyManager::PictureCheck& Check() {
  // A function-local static is built on first use, so it is ready whenever another static
  // initializer asks for it.
  static DailyManager::PictureCheck check;
  return check;
}

// A host reset goes back to the resource layer's check.
struct ResetHook {
  ResetHook() {
    engine::OnHostReset([] { Check() = {}; });
  }
} resetHook;

void CheckPicture(const std::string& path, std::function<void(bool)> answer) {
  // An empty function means that no replacement is set.
  if (const auto& check = Check())
    check(path, std::move(answer));
  else
    Res::CheckBundleExist(path, LoadType::PNG, std::move(answer));
}

}  // namespace

// Seeded differently on each run; SeedRandom replaces this with a repeatable sequence.
DailyManager::DailyManager() : random_(std::random_device{}()) {}

void DailyManager::SetPictureCheck(PictureCheck check) { Check() = std::move(check); }

DailyInfo& DailyManager::Info() { return GameData::Instance().prefsInfo.daily; }

void DailyManager::Init() {
  CheckPlayId();
  DailyInfo& info = Info();
  // -1 marks a document in which the month of first use was never set.
  if (info.firstYear != -1) return;
  const engine::DateTime now = engine::Clock::LocalNow();
  info.firstYear = now.Year();
  info.firstMonth = now.Month();
  // The month of first use limits the calendar for ever: it reaches the save file now.
  GameData::Instance().SaveData(true);
}

DailyDayInfo* DailyManager::Get(std::int32_t year, std::int32_t month, std::int32_t day, bool isCreate) {
  std::vector<DailyDayInfo>& days = Info().data();
  auto it = std::find_if(days.begin(), days.end(), [&](const DailyDayInfo& d) {
    return d.year() == year && d.month() == month && d.day() == day;
  });
  if (it != days.end()) return &*it;
  if (!isCreate) return nullptr;
  // Adding a record can move the whole vector, so a pointer from an earlier Get must not be used
  // after a call that may create one.
  days.push_back(DailyDayInfo{year, month, day, 0});
  return &days.back();
}

std::int32_t DailyManager::GetProgress(std::int32_t year, std::int32_t month, std::int32_t day, bool isCreate) {
  const DailyDayInfo* info = Get(year, month, day, isCreate);
  return info ? info->progress() : 0;
}

float DailyManager::GetProgressScale(std::int32_t year, std::int32_t month, std::int32_t day) {
  // Reads without creating, so asking about an untouched day adds no record. Two finished stages
  // give about 0.667.
  return static_cast<float>(GetProgress(year, month, day, false)) * kStageScale;
}

std::int32_t DailyManager::GetMonthCompleteCount(std::int32_t year, std::int32_t month) {
  const std::vector<DailyDayInfo>& days = Info().data();
  return static_cast<std::int32_t>(std::count_if(days.begin(), days.end(), [&](const DailyDayInfo& d) {
    return d.year() == year && d.month() == month && d.progress() > LEVEL_COUNT - 1;
  }));
}

void DailyManager::CheckPlayId() {
  // A refill still answering is not started twice: its ids would enter the pool twice.
  if (!Info().playingLevelId().empty() || pendingChecks > 0) return;
  peskel::GameConfigAll* config = PeskelConfig::getConfig();
  if (!config) return;
  std::vector<std::pair<std::int32_t, std::string>> checks;
  for (const peskel::GameConfigLevel& level : config->levels())
    if (level.uId() >= kFirstPoolLevelId) checks.emplace_back(level.uId(), level.Get1ImgPath());
  // The full count is set before the first check is asked. An answer that came at once would
  // otherwise bring the count to zero early and release the waiting start with a partly filled
  // pool.
  pendingChecks = static_cast<int>(checks.size());
  engine::OwnerHandle alive = Handle();
  for (const auto& [levelId, path] : checks) {
    const std::int32_t id = levelId;
    CheckPicture(path, [alive, id](bool exists) {
      // An answer can come after the manager is gone; the handle keeps it from reaching Instance()
      // then.
      if (alive.IsAlive()) Instance().OnRefillAnswer(id, exists);
    });
  }
}

void DailyManager::OnRefillAnswer(std::int32_t levelId, bool exists) {
  // The id is added before the count drops, so the last picture found is already in the pool when
  // the waiting start runs.
  if (exists) Info().playingLevelId().push_back(levelId);
  if (pendingChecks > 0) --pendingChecks;
  if (pendingChecks > 0 || !afterRefill) return;
  // Taken out and cleared before the call, because the start draws a level and may itself begin a
  // new refill.
  auto start = std::move(afterRefill);
  afterRefill = {};
  start();
}

std::int32_t DailyManager::FallbackLevelId() {
  peskel::GameConfigAll* config = PeskelConfig::getConfig();
  if (!config || config->levels().empty()) return -1;
  std::vector<std::int32_t> ids;
  for (const peskel::GameConfigLevel& level : config->levels())
    if (level.uId() >= kFirstPoolLevelId) ids.push_back(level.uId());
  // Reached when no configured level has an id of 2 or more.
  if (ids.empty()) return config->levels().front().uId();
  // Both bounds are inclusive, hence size - 1; the empty list has already returned above.
  std::uniform_int_distribution<std::size_t> pick(0, ids.size() - 1);
  const std::int32_t id = ids[pick(random_)];
  GameUtil::LogWarning(
      GameUtil::Format("DailyManager: no level with pictures in the pool, level {0} drawn from the configuration", id));
  return id;
}

std::int32_t DailyManager::GetPlayLevelId() {
  CheckPlayId();
  std::vector<std::int32_t>& pool = Info().playingLevelId();
  if (pool.empty()) return FallbackLevelId();
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  auto at = pool.begin() + static_cast<std::ptrdiff_t>(pick(random_));
  const std::int32_t id = *at;
  // Removing the drawn id keeps it from coming again before the pool has run empty and been
  // refilled.
  pool.erase(at);
  // The next draw finds the pool refilled (or refilling) rather than empty.
  CheckPlayId();
  return id;
}

void DailyManager::PlayGame(std::int32_t year, std::int32_t month, std::int32_t day) {
  CheckPlayId();
  if (Info().playingLevelId().empty() && IsRefilling()) {
    GameUtil::Log("DailyManager: the pool is refilling, the stage starts when it is done");
    // Only one start can wait: a second call during the refill replaces the date of the first.
    afterRefill = [this, year, month, day] { StartStage(year, month, day); };
    return;
  }
  StartStage(year, month, day);
}

void DailyManager::StartStage(std::int32_t year, std::int32_t month, std::int32_t day) {
  GameUtil::Log(GameUtil::Format("PlayGame {0}", GetProgress(curYear, curMonth, curDay, false)));
  curYear = year;
  curMonth = month;
  curDay = day;
  // Creates the record with progress 0 on the first start of that day.
  const std::int32_t p = GetProgress(year, month, day, true);
  const std::int32_t levelId = GetPlayLevelId();
  GameMgr& flow = GameMgr::Instance();
  // -1 from the draw means that nothing is configured, so the lookup is skipped and the error
  // below is logged.
  IConfigLevel* level = levelId < 0 ? nullptr : ConfigExtend::GetLevel(flow.GetGameConfig(GameType::LUMORA), levelId);
  if (!level) {
    GameUtil::LogError(GameUtil::Format("DailyManager: level {0} is not in the configuration", levelId));
    return;
  }
  flow.PlayDailyGame(GameType::LUMORA, level->worldId(), ConfigExtend::GetLevelIndex(*level),
                     GameUtil::Format(STAGE_TITLE, p + 1));
}

void DailyManager::NextDaily() { PlayGame(curYear, curMonth, curDay); }

namespace {

// A stage ended by its countdown is counted like a won one, but earns no star: the play
// that has just ended in the scene earned none.
bool EndedPlayTimedOut() {
  using Games::Lumora::LumoraGameController;
  // Without a controller the stage is treated as won and earns its star.
  if (!LumoraGameController::HasInstance()) return false;
  const LumoraGameController& play = LumoraGameController::Instance();
  return play.isOver && play.earnedStars() == 0;
}

}  // namespace

void DailyManager::CompleteProgress() {
  DailyDayInfo* info = Get(curYear, curMonth, curDay, true);
  // The limit keeps the count at 3 at most, so replaying a complete day adds neither progress nor
  // stars.
  if (info && info->progress() < LEVEL_COUNT) {
    ++info->progress();
    if (!EndedPlayTimedOut()) GameData::Instance().AddStar(kStageStars, STAGE_STAR_SOURCE, true);
  }
  GameData::Instance().SaveData(false);
}

void DailyManager::Back(const std::string& source) {
  ContextManager::Instance().PopAll();
  SceneMgr::DelayLoadToHome(kBackDelay, false,
                            [] { ContextManager::Instance().Push(std::make_shared<DailyContext>()); });
  AnalyticsTool::Dictionary params{{"time", GetCurTime()}};
  AnalyticsTool::Instance().EventBuild("game_back_daily_" + source, &params);
}

// Creates a missing record, unlike GetCurProgressScale, which only reads.
std::int32_t DailyManager::GetCurProgress() { return GetProgress(curYear, curMonth, curDay, true); }

// True for 0 to 2 finished stages, false from 3 on.
bool DailyManager::IsNext() { return GetCurProgress() < LEVEL_COUNT; }

float DailyManager::GetCurProgressScale() {
  return static_cast<float>(GetProgress(curYear, curMonth, curDay, false)) * kStageScale;
}

std::string DailyManager::GetCurTime() const { return GameUtil::Format("{0}-{1}-{2}", curYear, curMonth, curDay); }

bool DailyManager::IsGuide() { return Info().isGuide; }

// Changes the document in memory only; a later SaveData has to write it.
void DailyManager::SetIsGuide(bool value) { Info().isGuide = value; }

std::int32_t DailyManager::FirshYear() { return Info().firstYear; }

std::int32_t DailyManager::FirshMonth() { return Info().firstMonth; }
