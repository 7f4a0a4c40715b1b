#pragma once
// DailyManager: the daily challenge calendar's model. Every local calendar day offers
// LEVEL_COUNT stages, each an ordinary level drawn from a pool of the game's levels and
// played in the daily mode; past days stay playable. It keeps the per-day progress, the pool
// of levels not yet drawn, the month of first use and the day being played, all but the last
// in the progress document (DailyInfo, stored under its short member names).
//
//   DailyManager::Instance().Init();              // in the launch, after the player data
//   DailyManager::Instance().PlayGame(2026, 3, 7);  // the next stage of 7 March 2026
//
// The pool refill asks the resource layer, which answers later, whether each level's first
// picture is there. A start that finds the pool empty while a refill is still answering
// waits for the refill to end and then starts; a refill that found no picture at all leaves
// the draw to the configured levels themselves, so a draw never fails while the
// configuration has a level.

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "platform/core/Owner.h"
#include "progress/DailyInfo.h"
#include "util/Singleton.h"

class DailyManager : public Singleton<DailyManager>, public engine::Owner {
public:
  static constexpr std::int32_t LEVEL_COUNT = 3;
  // Stars a finished stage adds to the balance, and their source.
  static constexpr std::int32_t kStageStars = 1;
  static constexpr const char* STAGE_STAR_SOURCE = "daily_stage";
  // The fraction of a day one stage is (a single-precision third).
  static constexpr float kStageScale = 0.33333334f;
  static constexpr const char* STAGE_TITLE = "第{0}阶段";
  // The wait before the home scene loads when going back to the calendar.
  static constexpr float kBackDelay = 0.45f;
  // Level 1, the guided first level, never enters the pool.
  static constexpr std::int32_t kFirstPoolLevelId = 2;

  DailyManager();

  // Refills the pool when it is empty; on the first launch, the month of first use becomes
  // the current local month (and is written to the save file).
  void Init();

  // The stored record of that date; none when there is none, unless isCreate adds one with
  // progress 0.
  DailyDayInfo* Get(std::int32_t year, std::int32_t month, std::int32_t day, bool isCreate);
  std::int32_t GetProgress(std::int32_t year, std::int32_t month, std::int32_t day, bool isCreate);
  float GetProgressScale(std::int32_t year, std::int32_t month, std::int32_t day);
  // Days of that month whose three stages are done.
  std::int32_t GetMonthCompleteCount(std::int32_t year, std::int32_t month);

  // Refills the pool when it is empty: the uId of every configured level above 1 whose first
  // picture exists, as the checks answer.
  void CheckPlayId();
  // Draws one level id from the pool (each id once before any comes again); with the pool
  // still empty, a random configured level above 1 (or level 1 when it is the only one);
  // -1 only without any configured level.
  std::int32_t GetPlayLevelId();
  // Starts the next stage of that day ("第{n}阶段", n = its finished stages + 1).
  void PlayGame(std::int32_t year, std::int32_t month, std::int32_t day);
  // The next stage of the day being played.
  void NextDaily();
  // One more finished stage of the day being played (stored, not yet written to disk), which
  // earns kStageStars stars when it was won (a stage ended by its countdown counts, but
  // earns none). A day already complete stays as it is: a stage replayed after the last one
  // counts no further and earns nothing.
  void CompleteProgress();
  // Closes every view, loads the home scene after kBackDelay and opens the calendar there;
  // records "game_back_daily_{source}".
  void Back(const std::string& source);

  std::int32_t GetCurProgress();
  bool IsNext();
  float GetCurProgressScale();
  // "{0}-{1}-{2}" of the day being played, numbers without leading zeros.
  std::string GetCurTime() const;

  bool IsGuide();
  void SetIsGuide(bool value);
  std::int32_t FirshYear();
  std::int32_t FirshMonth();
  DailyInfo& Info();

  // A refill is waiting for answers of the resource layer.
  bool IsRefilling() const { return pendingChecks > 0; }
  // Whether a level's first picture exists: answers later through `answer`. By default the
  // resource layer's bundle check (Res::CheckBundleExist for PNG pictures); an empty
  // function restores it.
  using PictureCheck = std::function<void(const std::string& path, std::function<void(bool)> answer)>;
  static void SetPictureCheck(PictureCheck check);
  void SeedRandom(std::uint32_t seed) { random_.seed(seed); }

  std::int32_t curYear = 0;
  std::int32_t curMonth = 0;
  std::int32_t curDay = 0;

private:
  // A random configured level when the pool has nothing to give.
  std::int32_t FallbackLevelId();
  void StartStage(std::int32_t year, std::int32_t month, std::int32_t day);
  void OnRefillAnswer(std::int32_t levelId, bool exists);

  int pendingChecks = 0;
  // A start that waits for the refill to end.
  std::function<void()> afterRefill;
  std::mt19937 random_;
};
