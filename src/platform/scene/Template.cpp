/*
 * Supplies the builder with parsed templates and shared sprites through replaceable hooks. A path
 * is normalised first and then serves as the cache key: Load asks the source for the text, parses
 * it and keeps the document, which later instances share. Catalog sprites are cached by name in a
 * similar way. Replacing the source, texture provider or catalog clears both caches, because their
 * contents were made with the old hooks.
 */
#include "platform/scene/Template.h"

#include <cmath>
#include <filesystem>
#include <map>

#include "platform/core/Host.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateCache.h"

namespace engine {
namespace {

std::optional<std::string> ReadPackageFile(const std::string& path) { return ReadFile(Paths::PackagePath() / path); }

// A declared size that is no pixel count (infinite, or beyond an int) makes no texture.
bool IsPixelCount(float v) { return std::isfinite(v) && std::fabs(v) < 2147483648.0f; }

std::shared_ptr<Texture> MakeTexture(const std::string& path, Vector2 declaredSize) {
  // Checked before the casts below, since converting a float outside the int range is undefined.
  // The default size [0, 0] passes and gives a 0 by 0 texture; 64.9 becomes 64.
  if (!IsPixelCount(declaredSize.x) || !IsPixelCount(declaredSize.y)) return nullptr;
  auto texture = std::make_shared<Texture>();
  texture->path = path;
  texture->width = static_cast<int>(declaredSize.x);
  texture->height = static_cast<int>(declaredSize.y);
  return texture;
}

std::optional<int> DefaultLayer(const std::string& name) {
  if (name == "Default") return 0;
  if (name == "UI") return 5;
  return std::nullopt;
}

struct TemplateState {
  Templates::Source source = ReadPackageFile;
  Templates::TextureProvider textures = MakeTexture;
  Templates::LayerResolver layers = DefaultLayer;
  Templates::SpriteCatalog catalog;
  std::map<std::string, std::shared_ptr<const TemplateDocument>> cache;
  std::map<std::string, std::shared_ptr<Sprite>> catalogSprites;
};

TemplateState& state() {
  static TemplateState s;
  return s;
}

struct ResetHook {
  ResetHook() {
    OnHostReset([] { Templates::Reset(); });
  }
} resetHook;

}  // namespace

namespace template_cache {

// Gives one spelling per file, for the cache and the cycle check: "ui/./cards/../row.json" becomes
// "ui/row.json".
std::string NormalizePath(const std::string& path) {
  if (path.empty()) throw TemplateError("empty template path");
  std::filesystem::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
    throw TemplateError("template path \"" + path + "\" must be relative to the resources folder");
  p = p.lexically_normal();
  // Checked after normalising, so "a/../b" is accepted as "b" while "a/../../b" becomes "../b" and
  // is refused.
  for (const auto& part : p)
    if (part == "..") throw TemplateError("template path \"" + path + "\" leaves the resources folder");
  std::string normal = p.generic_string();
  // "ui/.." comes down to "." and "ui/" keeps its slash, so neither names a file.
  if (normal.empty() || normal == "." || normal.ends_with('/'))
    throw TemplateError("template path \"" + path + "\" names no file");
  return normal;
}

// Expects a path from NormalizePath. A throw stores nothing, so the next call reads the source
// again.
std::shared_ptr<const TemplateDocument> Load(const std::string& path) {
  auto& s = state();
  if (auto it = s.cache.find(path); it != s.cache.end()) return it->second;
  std::optional<std::string> text = s.source(path);
  if (!text) throw TemplateError("cannot read the file");
  auto doc = TemplateDocument::Parse(path, *text, s.textures);
  s.cache[path] = doc;
  return doc;
}

const Templates::TextureProvider& Textures() { return state().textures; }

std::shared_ptr<Sprite> CatalogSprite(const std::string& name) {
  // A nullptr result means the name is unknown; a known name whose texture fails throws instead.
  // Neither is remembered, so the catalog is asked again next time.
  auto& s = state();
  if (auto it = s.catalogSprites.find(name); it != s.catalogSprites.end()) return it->second;
  if (!s.catalog) return nullptr;
  std::optional<Templates::CatalogSprite> entry = s.catalog(name);
  if (!entry) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->texture = s.textures(entry->texture, entry->size);
  if (!sprite->texture) throw TemplateError("texture \"" + entry->texture + "\" cannot be loaded");
  // Uses the texture's own size, which a provider may make different from the declared one.
  sprite->rect = {0, 0, static_cast<float>(sprite->texture->width), static_cast<float>(sprite->texture->height)};
  sprite->borderLeft = entry->borderLeft;
  sprite->borderBottom = entry->borderBottom;
  sprite->borderRight = entry->borderRight;
  sprite->borderTop = entry->borderTop;
  s.catalogSprites[name] = sprite;
  return sprite;
}

}  // namespace template_cache

void Templates::RegisterSceneTemplate(const std::string& sceneName, const std::string& path) {
  // The scene argument is unused because activation makes the new scene active before calling the
  // builder, and roots go to the active scene. The file is read when the scene loads, not here.
  SceneManager::RegisterScene(sceneName, [path](Scene&) { InstantiateScene(path); });
}

void Templates::SetSource(Source source) {
  state().source = source ? std::move(source) : Source(ReadPackageFile);
  ClearCache();
}

void Templates::SetTextureProvider(TextureProvider provider) {
  state().textures = provider ? std::move(provider) : TextureProvider(MakeTexture);
  ClearCache();
}

void Templates::SetSpriteCatalog(SpriteCatalog catalog) {
  state().catalog = std::move(catalog);
  ClearCache();
}

void Templates::SetLayerResolver(LayerResolver resolver) {
  // Needs no cache clearing: layer names are resolved anew for each instance.
  state().layers = resolver ? std::move(resolver) : LayerResolver(DefaultLayer);
}

std::optional<int> Templates::ResolveLayer(const std::string& name) { return state().layers(name); }

// Documents and sprites still held elsewhere live on through their shared pointers.
void Templates::ClearCache() {
  state().cache.clear();
  state().catalogSprites.clear();
}

void Templates::Reset() {
  auto& s = state();
  s.cache.clear();
  s.catalogSprites.clear();
  s.catalog = nullptr;
  s.source = ReadPackageFile;
  s.textures = MakeTexture;
}

}  // namespace engine
