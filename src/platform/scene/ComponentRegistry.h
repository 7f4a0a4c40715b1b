#pragma once
// Component types by name. Templates make components by their registered name and hand the
// template's settings for that component to the type's `apply`, together with a reader that
// resolves sprites, fonts and colours and binds fields to nodes of the template.
//
// Each module registers its types from a function of its own (RegisterWidgetComponents,
// ...), called once at start-up and by tests; static registration would be dropped by the
// linker of static libraries.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace engine {

class Component;
class Node;

// A setting that cannot be used. Templates report it with the file and the node path.
class TemplateError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TemplateReader {
public:
  virtual ~TemplateReader() = default;
  // {"texture": "path.png", "rect": [x, y, w, h], "pivot": [x, y], "border": [l, b, r, t]},
  // or a name of a sprite declared by the template.
  virtual std::shared_ptr<Sprite> ReadSprite(const nlohmann::json& value) const = 0;
  // "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1.
  virtual Color ReadColor(const nlohmann::json& value) const = 0;
  virtual std::shared_ptr<Font> ReadFont(const nlohmann::json& value) const = 0;
  // Calls `assign` with the node at `path` (relative to the template's root, "" for the
  // root) once the whole tree exists; a path that names no node is a TemplateError.
  virtual void BindNode(const std::string& path, std::function<void(Node*)> assign) const = 0;
};

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  // Applies the settings object of a template to a new component (before it is attached);
  // throws TemplateError naming the setting when one is wrong. May be empty.
  std::function<void(Component&, const nlohmann::json& settings, const TemplateReader& reader)> apply;
};

class ComponentRegistry {
public:
  static void Register(ComponentType type);
  static const ComponentType* Find(const std::string& name);
  static std::vector<std::string> Names();

  template <class T>
  static void Register(const std::string& name,
                       std::function<void(T&, const nlohmann::json&, const TemplateReader&)> apply = {}) {
    ComponentType type;
    type.name = name;
    type.create = [] { return std::unique_ptr<Component>(new T()); };
    if (apply) {
      type.apply = [apply](Component& c, const nlohmann::json& settings, const TemplateReader& reader) {
        apply(static_cast<T&>(c), settings, reader);
      };
    }
    Register(std::move(type));
  }
};

}  // namespace engine
