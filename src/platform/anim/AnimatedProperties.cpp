/*
 * Maps a property name to a write on a node. Four built-in names are handled in switches; other
 * names are looked up in a shared map of setters, filled by Register. Built-in names are tested
 * first and Register refuses them, so the two sets never overlap.
 */
#include "platform/anim/AnimatedProperties.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/scene/Node.h"

namespace engine {
namespace {

std::map<std::string, AnimatedProperties::Setter, std::less<>>& registered() {
  // Built on first use, so a property can be registered even during static initialisation.
  // std::less<> lets find take a string_view without making a string.
  static std::map<std::string, AnimatedProperties::Setter, std::less<>> m;
  return m;
}

enum class BuiltIn { None, Position, Scale, Rotation, Active };

BuiltIn builtIn(std::string_view name) {
  if (name == "position") return BuiltIn::Position;
  if (name == "scale") return BuiltIn::Scale;
  if (name == "rotation") return BuiltIn::Rotation;
  if (name == "active") return BuiltIn::Active;
  return BuiltIn::None;
}

}  // namespace

void AnimatedProperties::Register(const std::string& name, Setter setter) {
  if (IsBuiltIn(name)) {
    Log::Error("AnimatedProperties: \"" + name + "\" is built in and cannot be replaced");
    return;
  }
  if (!setter) {
    Log::Error("AnimatedProperties: empty setter for \"" + name + "\"");
    return;
  }
  // Registering a name again replaces its earlier setter.
  registered()[name] = std::move(setter);
}

void AnimatedProperties::Unregister(const std::string& name) { registered().erase(name); }

bool AnimatedProperties::IsBuiltIn(std::string_view name) { return builtIn(name) != BuiltIn::None; }

std::optional<AnimatedValueKind> AnimatedProperties::KindOf(std::string_view name) {
  switch (builtIn(name)) {
    case BuiltIn::Position:
    case BuiltIn::Scale:
      return AnimatedValueKind::Vector2;
    case BuiltIn::Rotation:
    case BuiltIn::Active:
      return AnimatedValueKind::Float;
    case BuiltIn::None:
      break;
  }
  // Registered properties are always single numbers; an empty result means the name is unknown.
  if (registered().find(name) != registered().end()) return AnimatedValueKind::Float;
  return std::nullopt;
}

bool AnimatedProperties::Apply(Node& node, std::string_view name, Vector2 value) {
  switch (builtIn(name)) {
    case BuiltIn::Position:
      node.rect().SetAnchoredPosition(value);
      return true;
    case BuiltIn::Scale:
      node.rect().SetLocalScale(value);
      return true;
    case BuiltIn::Rotation:
      node.rect().SetLocalRotation(value.x);
      return true;
    case BuiltIn::Active:
      // Activity is keyed as a number: 1 switches the node on, while 0.5 and below switch it off.
      node.SetActive(value.x > 0.5f);
      return true;
    case BuiltIn::None:
      break;
  }
  auto it = registered().find(name);
  // False is returned only for a name that is neither built in nor registered, and the node is
  // left untouched.
  if (it == registered().end()) return false;
  Setter setter = it->second;  // a copy: the setter may register or unregister properties
  setter(node, value.x);
  return true;
}

}  // namespace engine
