#pragma once
// The themes a world can use, by name: "garden", "sea", "city", "night", "kitchen".

#include <string>
#include <string_view>
#include <vector>

#include "levelgen/Scene.h"

namespace levelgen {

const Theme& GardenTheme();
const Theme& SeaTheme();
const Theme& CityTheme();
const Theme& NightTheme();
const Theme& KitchenTheme();

// Null for an unknown name.
const Theme* FindTheme(std::string_view name);
std::vector<std::string> ThemeNames();

}  // namespace levelgen
