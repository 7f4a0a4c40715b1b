#pragma once
// BattleInfo: the battle counters kept between runs, as one JSON text under
// "KEY_TAVIKBATTLEINFO" of the engine's key-value store, written after every change.
//
// lastSaveTime is in seconds of the device's local wall clock (seconds from 1970-01-01 to the
// local date and time), so the day of the last store is its local calendar day.

#include <cstdint>
#include <optional>

#include "battle/BattleRecords.h"

class BattleInfo {
public:
  static constexpr const char* KEY = "KEY_TAVIKBATTLEINFO";

  std::optional<BattleInfos> lastNetInfo;  // the current opponent group
  std::int64_t lastAddCntTime = 0;         // the last extra fight, UTC milliseconds
  std::int32_t leftBattleCnt = -1;         // fights left today (-1: not yet known)
  std::int32_t leftAddCnt = -1;            // video additions left today (-1: not yet known)
  std::int64_t lastSaveTime = -1;          // local seconds of the last store
  std::int32_t MaxBattleCnt = 0;
  std::int32_t MaxAddCnt = 0;

  // The stored record, or none when nothing is stored. A record stored on an earlier local
  // day comes back reset for today (counters full, no group). A stored text that cannot be
  // read is kept aside under KEY + ".bad" and none is returned.
  static std::optional<BattleInfo> ReadData();
  // lastSaveTime = now; writes the record and flushes the store.
  void SaveData();
  // A reply to BATTLE_INFOS: a stored group keeps its opponents and takes the new signature
  // only; the maxima follow the reply and unknown counters start full. Stores.
  void SetInfo(const BattleInfos& infos);
  // The daily reset: the counters full again, the group gone (a new one is asked for).
  // Notifies; stores when `save` (the day change at start stores only on the next change).
  void ResetData(bool needRefreshList, bool save = false);
  // Sends BATTLE_REFRESH_UI.
  static void NotifyUI();

  // Whether lastSaveTime (> 0) falls on another local day than today.
  bool IsFromAnotherDay() const;
  // The local seconds of now.
  static std::int64_t LocalNowSeconds();
};

void to_json(nlohmann::json& j, const BattleInfo& r);
void from_json(const nlohmann::json& j, BattleInfo& r);
