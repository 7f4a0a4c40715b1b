#pragma once
// Registers what the daily challenge brings to the game: the daily screens' components, the
// game flow's daily hooks (a finished daily stage counted, the day's text, the daily result
// screen), the "daily" section of the state dump and the script commands "call daily open"
// and "call daily seed N" (util/Automation.h). Call it once after the host is set up, before the first scene loads.

void RegisterDaily();
