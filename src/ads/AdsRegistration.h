#pragma once
// Registers what the ad views and the ad plugin's receiver bring to the game: their components and view bindings, their
// sections of the state dump and their automation commands (util/Automation.h). Call it once
// after the host is set up, before the first scene loads.

void RegisterAds();
