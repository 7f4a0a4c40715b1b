/*
 * Turns template text into a document of node trees and named tables, and later resolves the
 * values that component settings hold. Parse checks the top level, keeps the node trees as raw
 * JSON and fills the colour, font and sprite tables through the literal readers. ReadSprite,
 * ReadColor and ReadFont then look a name up in those tables and hand other forms of value to the
 * same literal readers, so declarations and inline values obey one set of checks. A value of the
 * wrong shape ends in a TemplateError that quotes it.
 */
#include "platform/scene/TemplateDocument.h"
#include "platform/scene/TemplateCache.h"

#include "platform/io/JsonRead.h"

#include <filesystem>

namespace engine {
namespace template_values {
namespace {

using nlohmann::json;

// A value as it stands in the file, shortened for a message.
std::string Shown(const json& value) {
  // Up to 40 bytes stay whole; 41 or more become 37 bytes plus the three dots, so the result is
  // never longer than 40.
  std::string text = value.dump();
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// Being noreturn lets a reader end in a call to this without a return value after it.
[[noreturn]] void Fail(std::string_view what, std::string_view expected, const json& value) {
  throw TemplateError("\"" + std::string(what) + "\" must be " + std::string(expected) + ", not " + Shown(value));
}

// Gives -1 for anything but a hex digit, which callers detect by its sign.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// For example, "ui/button.png" gives "button".
std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

float ReadNumber(const json& value, std::string_view what) {
  if (!value.is_number()) Fail(what, "a number", value);
  return value.get<float>();
}

Vector2 ReadVector2(const json& value, std::string_view what) {
  // The array and size tests must come first, because indexing a const JSON array past its end is
  // undefined.
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    Fail(what, "[x, y]", value);
  return {value[0].get<float>(), value[1].get<float>()};
}

Color ReadColorLiteral(const json& value, std::string_view what) {
  constexpr std::string_view expected = "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1";
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    // Only these lengths leave whole pairs of digits after the '#', so text[i + 1] below stays
    // inside the string.
    if (text.size() != 7 && text.size() != 9) Fail(what, expected, value);
    if (text[0] != '#') Fail(what, expected, value);
    // Alpha starts at 1, so a colour given without it is opaque.
    float parts[4] = {0, 0, 0, 1};
    // i runs 1, 3, 5 and, with alpha, 7, so i / 2 gives slots 0 to 3. "#FF8000" becomes 1, 128/255
    // (about 0.502), 0 and the default alpha 1.
    for (std::size_t i = 1; i < text.size(); i += 2) {
      int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
      if (high < 0 || low < 0) Fail(what, expected, value);
      parts[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    float parts[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) Fail(what, expected, value);
      parts[i] = value[i].get<float>();
      if (parts[i] < 0 || parts[i] > 1) Fail(what, expected, value);
    }
    return {parts[0], parts[1], parts[2], parts[3]};
  }
  // Reached by every other type and by arrays that do not have three or four items.
  Fail(what, expected, value);
}

// Reads all keys before it asks for the texture, since the provider needs both path and size. A
// bad key or value therefore throws before anything is loaded.
std::shared_ptr<Sprite> ReadSpriteObject(const json& value, const std::string& name,
                                         const Templates::TextureProvider& textures) {
  if (!value.is_object()) Fail("sprite", "an object with a \"texture\" or a declared sprite name", value);
  auto sprite = std::make_shared<Sprite>();
  std::string texturePath;
  // Stays at its default when there is no "size" key, and is passed to the provider like that.
  Vector2 size{};
  bool hasRect = false;
  for (auto& [key, item] : value.items()) {
    if (key == "texture") {
      if (!item.is_string() || item.get_ref<const std::string&>().empty()) Fail("texture", "a path", item);
      texturePath = item.get<std::string>();
    } else if (key == "size") {
      size = ReadVector2(item, "size");
    } else if (key == "rect") {
      if (!item.is_array() || item.size() != 4) Fail("rect", "[x, y, width, height]", item);
      float r[4];
      for (std::size_t i = 0; i < 4; ++i) r[i] = ReadNumber(item[i], "rect");
      sprite->rect = {r[0], r[1], r[2], r[3]};
      hasRect = true;
    } else if (key == "pivot") {
      sprite->pivot = ReadVector2(item, "pivot");
    } else if (key == "border") {
      if (!item.is_array() || item.size() != 4) Fail("border", "[left, bottom, right, top]", item);
      sprite->borderLeft = ReadNumber(item[0], "border");
      sprite->borderBottom = ReadNumber(item[1], "border");
      sprite->borderRight = ReadNumber(item[2], "border");
      sprite->borderTop = ReadNumber(item[3], "border");
    } else if (key == "pixelsPerUnit") {
      sprite->pixelsPerUnit = ReadNumber(item, "pixelsPerUnit");
    } else {
      // Unknown keys are refused so that a misspelt one is reported and not silently ignored.
      throw TemplateError("unknown sprite key \"" + key + "\"");
    }
  }
  if (texturePath.empty()) throw TemplateError("a sprite needs a \"texture\"");
  sprite->texture = textures(texturePath, size);
  if (!sprite->texture) throw TemplateError("texture \"" + texturePath + "\" cannot be loaded");
  // Without a "rect" the sprite covers the whole texture: a 256 by 64 texture gives {0, 0, 256,
  // 64}. This has to wait until the texture is known to exist.
  if (!hasRect)
    sprite->rect = {0, 0, static_cast<float>(sprite->texture->width), static_cast<float>(sprite->texture->height)};
  // Declared sprites pass their own name; inline ones pass an empty one and are called after the
  // texture file.
  sprite->name = name.empty() ? Stem(texturePath) : name;
  return sprite;
}

// Records only a path and a name; the font file is not opened here, so a wrong path goes unnoticed
// at this point.
std::shared_ptr<Font> ReadFontLiteral(const json& value, std::string_view what) {
  auto font = std::make_shared<Font>();
  if (value.is_string() && !value.get_ref<const std::string&>().empty()) {
    font->path = value.get<std::string>();
  } else if (value.is_object()) {
    // Checking that each item is a string first matters for the value() calls below, which would
    // throw a JSON type error, not a TemplateError, on another type.
    for (auto& [key, item] : value.items()) {
      if (key != "path" && key != "name") throw TemplateError("unknown font key \"" + key + "\"");
      if (!item.is_string()) Fail(key, "a string", item);
    }
    font->path = value.value("path", "");
    font->name = value.value("name", "");
    if (font->path.empty()) throw TemplateError("a font needs a \"path\"");
  } else {
    Fail(what, "a font file path, {\"path\": ..., \"name\": ...} or a declared font name", value);
  }
  if (font->name.empty()) font->name = Stem(font->path);
  return font;
}

}  // namespace template_values

using nlohmann::json;

std::shared_ptr<const TemplateDocument> TemplateDocument::Parse(const std::string& path, const std::string& text,
                                                                const Templates::TextureProvider& textures) {
  // The document is filled locally and returned only when everything has passed, so a throw leaves
  // no half-read document behind.
  json top;
  try {
    top = ParseJson(text);
  } catch (const json::exception& e) {
    throw TemplateError(std::string("bad JSON: ") + e.what());
  }
  if (!top.is_object()) throw TemplateError("the file must hold a JSON object");
  auto doc = std::make_shared<TemplateDocument>();
  doc->path = path;
  // The explicit reference return type matters: a returned copy would die before the loops over
  // items() had finished with it.
  auto table = [](const json& value, const char* key) -> const json& {
    if (!value.is_object()) throw TemplateError(std::string("\"") + key + "\" must be an object of names");
    return value;
  };
  for (auto& [key, value] : top.items()) {
    if (key == "root") {
      if (!value.is_object()) throw TemplateError("\"root\" must be a node object");
      doc->root = value;
    } else if (key == "roots") {
      if (!value.is_array()) throw TemplateError("\"roots\" must be a list of node objects");
      doc->roots = value;
    } else if (key == "colors") {
      for (auto& [name, item] : table(value, "colors").items())
        doc->colors[name] = template_values::ReadColorLiteral(item, "colors." + name);
    } else if (key == "fonts") {
      for (auto& [name, item] : table(value, "fonts").items())
        doc->fonts[name] = template_values::ReadFontLiteral(item, "fonts." + name);
    } else if (key == "sprites") {
      for (auto& [name, item] : table(value, "sprites").items()) {
        // The reader's messages do not say which declared sprite they concern, so the name is put
        // in front, as in "sprites.icon: a sprite needs a "texture"".
        try {
          doc->sprites[name] = template_values::ReadSpriteObject(item, name, textures);
        } catch (const TemplateError& e) {
          throw TemplateError("sprites." + name + ": " + e.what());
        }
      }
    } else {
      throw TemplateError("unknown top-level key \"" + key + "\"");
    }
  }
  // Equal answers mean both are missing or both are present, and either is an error. An empty
  // "roots" list is not null, so it counts as present.
  if (doc->root.is_null() == doc->roots.is_null()) throw TemplateError("a template has either \"root\" or \"roots\"");
  return doc;
}

std::shared_ptr<Sprite> TemplateDocument::ReadSprite(const json& value,
                                                     const Templates::TextureProvider& textures) const {
  if (value.is_null()) return nullptr;
  if (value.is_string()) {
    const std::string& name = value.get_ref<const std::string&>();
    // The template's own sprites hide catalog sprites of the same name.
    if (auto it = sprites.find(name); it != sprites.end()) return it->second;
    if (auto shared = template_cache::CatalogSprite(name)) return shared;
    throw TemplateError("unknown sprite \"" + name + "\"");
  }
  // Each call with an inline object builds a new Sprite and asks the provider again; only declared
  // and catalog sprites are shared.
  return template_values::ReadSpriteObject(value, "", textures);
}

Color TemplateDocument::ReadColor(const json& value) const {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    // A leading '#' marks a literal, so a colour declared under such a name cannot be reached by
    // it.
    if (!text.starts_with('#')) {
      auto it = colors.find(text);
      if (it == colors.end()) throw TemplateError("unknown colour \"" + text + "\"");
      return it->second;
    }
  }
  return template_values::ReadColorLiteral(value, "color");
}

std::shared_ptr<Font> TemplateDocument::ReadFont(const json& value) const {
  if (value.is_null()) return nullptr;
  if (value.is_string()) {
    // A declared name wins and any other string is taken as a file path, so an undeclared name is
    // not rejected here as it is for sprites and colours.
    auto it = fonts.find(value.get<std::string>());
    if (it != fonts.end()) return it->second;
  }
  return template_values::ReadFontLiteral(value, "font");
}

}  // namespace engine
