#pragma once
// DailyManager: the daily challenge (which day is played, its stages and stored progress).
//
// The daily challenge is not built yet. Init logs that it is unavailable;
// no day can be started, so the current day stays unset (0-0-0) and GetCurTime shows it as
// "0-0-0"; CompleteProgress keeps nothing and says so in the log (there is no stored daily
// record to add to). IsNext is false: there is never a next stage to play.

#include <string>

#include "util/Singleton.h"

class DailyManager : public Singleton<DailyManager> {
public:
  void Init();
  // Adds one finished stage to the current day; unavailable, so nothing is stored.
  void CompleteProgress();
  int GetCurProgress() const { return 0; }
  bool IsNext() const { return false; }
  // "{0}-{1}-{2}" of the current day, numbers without leading zeros.
  std::string GetCurTime() const;

  int curYear = 0;
  int curMonth = 0;
  int curDay = 0;
};
