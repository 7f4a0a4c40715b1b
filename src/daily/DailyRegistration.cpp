#include "daily/DailyRegistration.h"

#include <charconv>
#include <cstdint>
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

// "call daily open": the calendar, as the home screen's daily button opens it (a tip and
// nothing more without vitality). "call daily seed N": the draws of the pool follow the seed
// N from now on, so a script meets the same levels on every run.
std::string DailyCommand(const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "open") {
    if (GameData::Instance().CheckVit(true)) ContextManager::Instance().Push(std::make_shared<DailyContext>());
    return "";
  }
  if (args.size() == 2 && args[0] == "seed") {
    std::uint32_t seed = 0;
    const auto [end, error] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), seed);
    if (error != std::errc() || end != args[1].data() + args[1].size()) return "daily seed: not a number: " + args[1];
    DailyManager::Instance().SeedRandom(seed);
    return "";
  }
  return "daily: expected \"open\" or \"seed N\"";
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
