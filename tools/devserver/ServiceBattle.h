#pragma once
// The battle operations of the service stand-in ("world/heart", "world/user",
// "world/history", "world/add").

#include "devserver/ServiceRouter.h"

namespace devserver {

// Adds the battle operations' handlers (and their tables) to the router; called once when
// the service starts.
void RegisterBattleOperations(ServiceRouter& router);

}  // namespace devserver
