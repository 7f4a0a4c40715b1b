#pragma once
// A folder of shared interface pictures described by one "sprites.json": name → {"width",
// "height", "border": {"left", "top", "right", "bottom"}}, each picture "<folder>/<name>.png".
// Installed as the templates' sprite catalog, so a template can name "panel" or "coin"
// without declaring the texture, its size and its slicing itself.

#include <string>

namespace engine {

class SpriteCatalogFile {
public:
  // Reads "<folder>/sprites.json" under the package folder and installs it as the sprite
  // catalog of the templates. False (and the catalog left as it was) when the file is
  // missing or malformed; the reason is logged.
  static bool Install(const std::string& folder);
};

}  // namespace engine
