#pragma once
// What the world map and the level grid share when the player chooses: a choice that needs
// the network goes on at once while it is reachable (carrier or local network), otherwise
// after the no-connection dialog's confirm (its close abandons the choice).

#include <functional>

void ChooseWhenOnline(std::function<void()> choose);
