#pragma once
// The script commands of the simulated ad plugin (util/Automation.h), one command "adsim"
// with these words:
//   call adsim fill RATE            fill rate of the next loads, 0..1 (0: every load fails)
//   call adsim load SECONDS         load delay of the next loads
//   call adsim close-delay SECONDS  when an interstitial's close button appears
//   call adsim reward SECONDS       countdown of the next rewarded videos
//   call adsim close                the full-screen ad on screen closes, as by its button
//   call adsim finish               the rewarded video's countdown ends now
// and the state section "adsim": the loaded ads, the loads in flight, the ads on screen and
// the settings above ({"plugin": NAME} alone when another plugin is in use). Registered by
// RegisterAds().

void RegisterAdSimCommands();
