#pragma once
// Templates: JSON prefabs of views, cards, rows and scenes (the format is described in
// docs/templates.md). A template is read once through the source hook, kept parsed in a
// cache by path, and instantiated as often as needed. An instance is built inactive,
// its components' fields are bound to their nodes, and only then are the template's active
// flags applied, so components awake and enable once everything exists, in tree order.
//
// A bad template is reported as one error line naming the file, the node path and what is
// wrong; instantiation then gives nothing and leaves no part of the tree behind. That holds
// for an error inside one component's settings too: the whole instantiation fails.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace engine {

class Node;

class Templates {
public:
  // Gives the text of a template by its path, or nothing when there is none.
  using Source = std::function<std::optional<std::string>(const std::string& path)>;
  // Gives the texture of a sprite by its path; `declaredSize` is the sprite's "size" ([0, 0]
  // when not given). Returning nullptr makes the sprite, and so the template, unusable.
  using TextureProvider = std::function<std::shared_ptr<Texture>(const std::string& path, Vector2 declaredSize)>;
  // A shared sprite that templates may name without declaring it: the texture path, the
  // texture's size and the 9-slice borders (left, bottom, right, top) in pixels.
  struct CatalogSprite {
    std::string texture;
    Vector2 size;
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  };
  // Gives a shared sprite by name, or nothing when the catalog has no such name.
  using SpriteCatalog = std::function<std::optional<CatalogSprite>(const std::string& name)>;
  // Gives the object layer of a layer name, or nothing for an unknown name.
  using LayerResolver = std::function<std::optional<int>(const std::string& name)>;

  // A copy of the template's root under `parent` (or as a root of the active scene), named
  // `name` when one is given; nullptr when the template is bad or the parent is destroyed.
  static Node* Instantiate(const std::string& path, Node* parent = nullptr, const std::string& name = "");
  // The roots of a scene template ("roots", or a single "root") as roots of the active
  // scene, in order; nothing when the template is bad.
  static std::optional<std::vector<Node*>> InstantiateScene(const std::string& path);
  // Makes `sceneName` loadable through SceneManager: its builder instantiates the scene
  // template at `path`. A bad template logs its error and leaves the scene empty.
  static void RegisterSceneTemplate(const std::string& sceneName, const std::string& path);

  // Where template text comes from; the default reads the file under the package folder.
  // An empty function restores the default. Clears the cache.
  static void SetSource(Source source);
  // The default makes a Texture with that path and the declared size. Clears the cache.
  static void SetTextureProvider(TextureProvider provider);
  // Where sprite names that a file does not declare are looked up (none by default). Each
  // catalog sprite is made once and shared by every template until the cache is cleared.
  // Clears the cache; a host reset removes the catalog.
  static void SetSpriteCatalog(SpriteCatalog catalog);
  // Names of object layers in "layer"; the default knows "Default" (0) and "UI" (5). An
  // empty function restores the default. Like component types, the resolver is a
  // registration and stays across host resets.
  static void SetLayerResolver(LayerResolver resolver);
  static std::optional<int> ResolveLayer(const std::string& name);

  // Drops every parsed template (and the sprites made for them).
  static void ClearCache();
  // Cache, source and texture provider back to their defaults; runs on every host reset.
  static void Reset();
};

}  // namespace engine
