/*
 * Implements the parts of a component that need the full Node type, and the enable switch, which
 * uses live_ to pair each OnEnable with one OnDisable.
 */
#include "platform/scene/Component.h"

#include "platform/core/Guard.h"
#include "platform/scene/Node.h"

namespace engine {

Component::~Component() = default;

RectTransform* Component::rectTransform() const { return node_ ? &node_->rect() : nullptr; }

const std::string& Component::name() const {
  static const std::string empty;
  return node_ ? node_->name() : empty;
}

std::string Component::TypeName() const { return ""; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  // On an inactive node only the flag changes; Node::UpdateActiveInHierarchy reads it when the
  // node becomes active.
  if (!node_ || !node_->activeInHierarchy()) return;
  if (enabled && !live_) {
    live_ = true;
    Guarded("OnEnable", [&] { OnEnable(); });
  } else if (!enabled && live_) {
    live_ = false;
    Guarded("OnDisable", [&] { OnDisable(); });
  }
}

bool Component::isActiveAndEnabled() const { return live_ && !destroyed_; }

}  // namespace engine
