#pragma once
// The script commands of the simulated ad plugin (util/Automation.h): its fill rate and
// delays, and closing or finishing the ad on screen. Registered by RegisterAds().

void RegisterAdSimCommands();
