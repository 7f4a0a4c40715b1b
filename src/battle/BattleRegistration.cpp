#include "battle/BattleRegistration.h"

void RegisterBattle() {}
