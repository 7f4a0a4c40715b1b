#include "devserver/ServiceBattle.h"

namespace devserver {

void RegisterBattleOperations(ServiceRouter&) {}

}  // namespace devserver
