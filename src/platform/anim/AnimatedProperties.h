#pragma once
// The properties an animation clip can drive, by name. Built in:
//   "position"  the anchored position of the node's rect transform (Vector2)
//   "scale"     its local scale (Vector2)
//   "rotation"  its local rotation in degrees (float)
//   "active"    the node's own active flag: a value above 0.5 is active (float)
// Other modules add float properties here, e.g. the widgets add "alpha" and "fill". Like
// component types, registrations last for the life of the process (a host reset keeps them).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace engine {

class Node;

enum class AnimatedValueKind { Float, Vector2 };

class AnimatedProperties {
public:
  using Setter = std::function<void(Node&, float)>;

  // Adds a float property, or replaces the one of that name. A built-in name cannot be
  // replaced: that is logged and ignored, as is an empty setter.
  static void Register(const std::string& name, Setter setter);
  static void Unregister(const std::string& name);

  static bool IsBuiltIn(std::string_view name);
  // The kind of value a property takes, or nothing for a name that is not known.
  static std::optional<AnimatedValueKind> KindOf(std::string_view name);

  // Sets the property on `node`; a float property takes value.x. False for an unknown name.
  // A registered setter's exception is not caught here: the animator runs it guarded.
  static bool Apply(Node& node, std::string_view name, Vector2 value);
};

}  // namespace engine
