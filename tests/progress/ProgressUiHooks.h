#pragma once
// The game's wiring of progress's reports onto the UI, as the start-up installs it: balance
// changes become Data_Player*_Changed events on the UI event bus, tips go to the tips
// manager.

#include <string>

#include "progress/ProgressReport.h"
#include "ui/HUIEventManager.h"
#include "ui/TipsManager.h"

namespace progresstest {

inline void InstallProgressUiHooks() {
  ProgressReport::SetHooks({
      [](const BalanceChange& c) {
        stUIEventParams par;
        par.int_param1 = c.oldValue;
        par.int_param2 = c.newValue;
        par.bool_param1 = c.needEvent;
        par.float_param1 = c.delay;
        par.source = c.source;
        HUIEventManager::Instance().DispatchUIEvent(
            c.balance == BalanceChange::Balance::Vit    ? enUIEventID::Data_PlayerVit_Changed
            : c.balance == BalanceChange::Balance::Coin ? enUIEventID::Data_PlayerCoin_Changed
                                                        : enUIEventID::Data_PlayerStar_Changed,
            par);
      },
      [](const std::string& text, float seconds) { TipsManager::GetSingleton().Add(text, seconds); },
  });
}

}  // namespace progresstest
