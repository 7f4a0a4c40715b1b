#pragma once
// The menus' section of the automation state dump ("menus"): what the home screen, the world
// map and the level grid show while they are up, each null when it is not.
//
//   "home":  {"level": "第2关"}
//   "map":   {"cards": [{"id": 1, "state": "Current", "stars": "3/20", "visible": true}, ...],
//             "scroll": 0.87}
//   "grid":  {"title": "花园", "buttons": [{"id": 21, "open": true, "star": true}, ...],
//             "scroll": 1.0}
//
// A card's state is what it shows: "Lock" (its lock), "Current" or "UnLock" (completed).

#include <nlohmann/json.hpp>

nlohmann::json MenusState();
