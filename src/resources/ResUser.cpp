/*
 * Records a node or component as a user; the stored node pointer is given out only while the owner
 * handle is alive.
 */
#include "resources/ResUser.h"

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

ResUser::ResUser(const engine::Node* node) {
  // A null pointer leaves the user unset.
  if (!node) return;
  handle_ = node->Handle();
  name_ = node->name();
  node_ = const_cast<engine::Node*>(node);
  set_ = true;
}

ResUser::ResUser(const engine::Component* component) {
  if (!component) return;
  handle_ = component->Handle();
  node_ = component->node();
  name_ = node_ ? node_->name() + " (" + component->TypeName() + ")" : component->TypeName();
  set_ = true;
}

engine::Node* ResUser::node() const { return IsAlive() ? node_ : nullptr; }
