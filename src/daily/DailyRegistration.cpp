#include "daily/DailyRegistration.h"

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "daily/DailyCompleteContext.h"
#include "daily/DailyContext.h"
#include "daily/DailyManager.h"
#include "daily/DailyScreens.h"
#include "play/GameMgr.h"
#include "progress/GameData.h"
#include "ui/ContextManager.h"
#include "util/Automation.h"

namespace {

// The daily record as the state dump shows it.
nlohmann::json DailySection() {
  if (!GameData::HasInstance() || !DailyManager::HasInstance()) return nullptr;
  DailyManager& daily = DailyManager::Instance();
  const DailyInfo& info = daily.Info();
  nlohmann::json days = nlohmann::json::array();
  for (const DailyDayInfo& d : info.data())
    days.push_back({{"year", d.year()}, {"month", d.month()}, {"day", d.day()}, {"progress", d.progress()}});
  return {{"firstYear", info.firstYear},
          {"firstMonth", info.firstMonth},
          {"isGuide", info.isGuide},
          {"pool", info.playingLevelId()},
          {"refilling", daily.IsRefilling()},
          {"current", daily.GetCurTime()},
          {"days", days}};
}

// "call daily open": the calendar, as the home screen's daily button opens it.
std::string DailyCommand(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0] != "open") return "daily: expected \"open\"";
  if (!GameData::Instance().CheckVit(true)) return "";
  ContextManager::Instance().Push(std::make_shared<DailyContext>());
  return "";
}

}  // namespace

void RegisterDaily() {
  RegisterDailyScreens();
  GameMgr::SetDailyHooks({[] { DailyManager::Instance().CompleteProgress(); },
                          [] { return DailyManager::Instance().GetCurTime(); },
                          [](const std::string& title) {
                            ContextManager::Instance().Push(std::make_shared<DailyCompleteContext>(title));
                          }});
  automation::AddStateSection("daily", DailySection);
  automation::AddCommand("daily", DailyCommand);
}
