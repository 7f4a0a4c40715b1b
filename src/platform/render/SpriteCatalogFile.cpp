/*
 * Turns a folder's sprites.json into a map from name to sprite and gives the templates a lookup
 * over it. The map is filled completely before SetSpriteCatalog is called, so a failed read or a
 * bad entry returns early and leaves the earlier catalog in place.
 */
#include "platform/render/SpriteCatalogFile.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/JsonRead.h"
#include "platform/io/Paths.h"
#include "platform/scene/Template.h"

namespace engine {

bool SpriteCatalogFile::Install(const std::string& folder) {
  const std::string file = folder + "/sprites.json";
  // The catalog of the UI art is under 3 KB; a megabyte is no catalog of ours.
  constexpr std::size_t kMaxCatalogBytes = 1024 * 1024;
  std::string error;
  std::optional<std::string> text = ReadFile(Paths::PackagePath() / file, &error, kMaxCatalogBytes);
  if (!text) {
    Log::Error("Sprite catalog \"" + file + "\" cannot be read: " + error);
    return false;
  }
  auto entries = std::make_shared<std::map<std::string, Templates::CatalogSprite>>();
  try {
    const nlohmann::json doc = ParseJson(*text);
    for (const auto& [name, item] : doc.items()) {
      Templates::CatalogSprite sprite;
      sprite.texture = folder + "/" + name + ".png";
      // Both sizes are required: at() throws on a missing key, and one bad entry fails the whole
      // catalog.
      sprite.size = {item.at("width").get<float>(), item.at("height").get<float>()};
      // The border is optional, but once present it must have all four sides.
      if (auto border = item.find("border"); border != item.end()) {
        sprite.borderLeft = border->at("left").get<float>();
        sprite.borderBottom = border->at("bottom").get<float>();
        sprite.borderRight = border->at("right").get<float>();
        sprite.borderTop = border->at("top").get<float>();
      }
      (*entries)[name] = sprite;
    }
  } catch (const nlohmann::json::exception& e) {
    Log::Error("Sprite catalog \"" + file + "\" is malformed: " + e.what());
    return false;
  }
  // The lambda shares ownership of the map, which therefore outlives this call for as long as a
  // copy of the function exists.
  Templates::SetSpriteCatalog([entries](const std::string& name) -> std::optional<Templates::CatalogSprite> {
    auto it = entries->find(name);
    if (it == entries->end()) return std::nullopt;
    return it->second;
  });
  return true;
}

}  // namespace engine
