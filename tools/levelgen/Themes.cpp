/*
 * Looks themes up in one fixed list of pointers: FindTheme takes the first whose name matches
 * exactly, and ThemeNames reads the names out in the same order.
 */
#include "levelgen/Themes.h"

namespace levelgen {

namespace {
const std::vector<const Theme*>& All() {
  static const std::vector<const Theme*> themes{&GardenTheme(), &SeaTheme(), &CityTheme(), &NightTheme(),
                                                &KitchenTheme()};
  return themes;
}
}  // namespace

const Theme* FindTheme(std::string_view name) {
  for (const Theme* t : All()) {
    if (t->name == name) return t;
  }
  return nullptr;
}

std::vector<std::string> ThemeNames() {
  std::vector<std::string> names;
  for (const Theme* t : All()) names.push_back(t->name);
  return names;
}

}  // namespace levelgen
