/*
 * Loads, updates and stores the daily battle counters as one JSON record. ReadData restores the
 * record and resets it when the local day has changed, SetInfo merges a service reply into it, and
 * ResetData refills the counters from the last known maxima. A counter of -1 means unknown and is
 * replaced by the next SetInfo. SaveData stamps the time that the next day check relies on.
 */
#include "battle/BattleInfo.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/io/JsonRead.h"
#include "platform/io/PlayerPrefs.h"
#include "ui/Message.h"
#include "ui/MsgType.h"
#include "util/JsonField.h"

namespace {

// Second 86399 is day 0 and 86400 is day 1; -1 gives -((1 + 86399) / 86400) = -1, where plain
// division would give day 0.
std::int64_t LocalDayOf(std::int64_t localSeconds) {
  // Floor division, so a (never expected) negative reading still names a day.
  const std::int64_t day = 86400;
  return localSeconds >= 0 ? localSeconds / day : -((-localSeconds + day - 1) / day);
}

}  // namespace

std::int64_t BattleInfo::LocalNowSeconds() {
  const std::int64_t ms = engine::Clock::LocalNow().ms;
  // Rounds down like LocalDayOf: 1999 ms is second 1, and -1 ms is second -1.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

bool BattleInfo::IsFromAnotherDay() const {
  // A record never stored (-1) is not from another day. The days are compared for inequality, so a
  // clock set back to an earlier day counts as a change too.
  return lastSaveTime > 0 && LocalDayOf(lastSaveTime) != LocalDayOf(LocalNowSeconds());
}

std::optional<BattleInfo> BattleInfo::ReadData() {
  if (!engine::PlayerPrefs::HasKey(KEY)) return std::nullopt;
  const std::string text = engine::PlayerPrefs::GetString(KEY);
  if (text.empty()) return std::nullopt;
  BattleInfo info;
  try {
    info = engine::ParseJson(text).get<BattleInfo>();
  } catch (const nlohmann::json::exception& e) {
    // Kept aside, so that the counters can still be looked at; the manager starts afresh.
    engine::Log::Warning(std::string("BattleInfo: the stored battle record cannot be read (") + e.what() +
                         "), kept aside as " + KEY + ".bad");
    // The copy is written before the key is deleted; the next ReadData then finds no key and does
    // not parse the bad text again.
    engine::PlayerPrefs::SetString(std::string(KEY) + ".bad", text);
    engine::PlayerPrefs::DeleteKey(KEY);
    engine::PlayerPrefs::Save();
    return std::nullopt;
  }
  if (info.IsFromAnotherDay()) info.ResetData(true);
  return info;
}

void BattleInfo::SaveData() {
  // Set before serialising, so that the written text carries the new time.
  lastSaveTime = LocalNowSeconds();
  engine::PlayerPrefs::SetString(KEY, nlohmann::json(*this).dump());
  if (!engine::PlayerPrefs::Save()) engine::Log::Warning("BattleInfo: the key-value store could not be written");
}

void BattleInfo::SetInfo(const BattleInfos& infos) {
  if (lastNetInfo) lastNetInfo->sig = infos.sig;
  else lastNetInfo = infos;
  MaxAddCnt = infos.videoCount;
  MaxBattleCnt = infos.dayCount;
  // Only an unknown counter is filled: with 3 fights left and a dayCount of 10, the 3 stays.
  if (leftBattleCnt == -1) leftBattleCnt = infos.dayCount;
  if (leftAddCnt == -1) leftAddCnt = MaxAddCnt;
  SaveData();
}

void BattleInfo::ResetData(bool needRefreshList, bool save) {
  leftBattleCnt = MaxBattleCnt;
  leftAddCnt = MaxAddCnt;
  if (needRefreshList) lastNetInfo.reset();
  if (save) SaveData();
  NotifyUI();
}

void BattleInfo::NotifyUI() { Message::Send(MsgType::BATTLE_REFRESH_UI); }

void to_json(nlohmann::json& j, const BattleInfo& r) {
  j = {{"lastNetInfo", r.lastNetInfo ? nlohmann::json(*r.lastNetInfo) : nlohmann::json(nullptr)},
       {"lastAddCntTime", r.lastAddCntTime},
       {"leftBattleCnt", r.leftBattleCnt},
       {"leftAddCnt", r.leftAddCnt},
       {"lastSaveTime", r.lastSaveTime},
       {"MaxBattleCnt", r.MaxBattleCnt},
       {"MaxAddCnt", r.MaxAddCnt}};
}

void from_json(const nlohmann::json& j, BattleInfo& r) {
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "BattleInfo must be an object", &j);
  // Starting from the defaults leaves the group empty when its key is absent or null; to_json
  // writes null for an empty group.
  r = {};
  if (auto it = j.find("lastNetInfo"); it != j.end() && !it->is_null()) r.lastNetInfo = it->get<BattleInfos>();
  util::ReadJsonField(j, "lastAddCntTime", r.lastAddCntTime);
  util::ReadJsonField(j, "leftBattleCnt", r.leftBattleCnt);
  util::ReadJsonField(j, "leftAddCnt", r.leftAddCnt);
  util::ReadJsonField(j, "lastSaveTime", r.lastSaveTime);
  util::ReadJsonField(j, "MaxBattleCnt", r.MaxBattleCnt);
  util::ReadJsonField(j, "MaxAddCnt", r.MaxAddCnt);
}
