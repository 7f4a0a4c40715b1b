#include "daily/DailyManager.h"

#include "platform/core/Log.h"
#include "util/GameUtil.h"

void DailyManager::Init() { engine::Log::Warning("DailyManager: the daily challenge is unavailable in this build"); }

void DailyManager::CompleteProgress() {
  engine::Log::Warning(GameUtil::Format("DailyManager: daily challenge unavailable, progress of {0} not stored",
                                        GetCurTime()));
}

std::string DailyManager::GetCurTime() const { return GameUtil::Format("{0}-{1}-{2}", curYear, curMonth, curDay); }
