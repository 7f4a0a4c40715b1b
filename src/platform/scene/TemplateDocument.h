#pragma once
// One parsed template file: its node tree, still as JSON, and the sprites, fonts and colours
// it declares for its settings to name. Also the readers of those values, shared by the
// declarations and by the settings of components. Every reader throws TemplateError saying
// what is wrong with the value.

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"

namespace engine {

struct TemplateDocument {
  std::string path;
  nlohmann::json root;   // the "root" node, or null
  nlohmann::json roots;  // the "roots" of a scene template, or null
  std::map<std::string, std::shared_ptr<Sprite>> sprites;
  std::map<std::string, std::shared_ptr<Font>> fonts;
  std::map<std::string, Color> colors;

  // Parses the text of the file at `path`; declared sprites get their textures from
  // `textures` now, so every instance shares them.
  static std::shared_ptr<const TemplateDocument> Parse(const std::string& path, const std::string& text,
                                                       const Templates::TextureProvider& textures);

  // A declared name, an inline sprite object, or null (no sprite).
  std::shared_ptr<Sprite> ReadSprite(const nlohmann::json& value, const Templates::TextureProvider& textures) const;
  // A declared name, "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] in 0..1.
  Color ReadColor(const nlohmann::json& value) const;
  // A declared name, a font file path, or {"path": ..., "name": ...}.
  std::shared_ptr<Font> ReadFont(const nlohmann::json& value) const;
};

namespace template_values {

// `what` names the value in messages, e.g. "rect.pivot".
float ReadNumber(const nlohmann::json& value, std::string_view what);
Vector2 ReadVector2(const nlohmann::json& value, std::string_view what);
Color ReadColorLiteral(const nlohmann::json& value, std::string_view what);
std::shared_ptr<Sprite> ReadSpriteObject(const nlohmann::json& value, const std::string& name,
                                         const Templates::TextureProvider& textures);
std::shared_ptr<Font> ReadFontLiteral(const nlohmann::json& value, std::string_view what);

}  // namespace template_values

}  // namespace engine
