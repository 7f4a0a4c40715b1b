#pragma once
// Registers what the battle screens bring to the game: their components and view bindings, their
// sections of the state dump and their automation commands (util/Automation.h). Call it once
// after the host is set up, before the first scene loads.

void RegisterBattle();
