#pragma once
// Who uses a loaded asset: a node, a component, or another owner with a name. A user is
// identified by its owner handle, so a new object at the address of a destroyed one is a
// different user, and a destroyed user is noticed (its references are dropped).

#include <string>

#include "platform/core/Owner.h"

namespace engine {
class Node;
class Component;
}  // namespace engine

class ResUser {
public:
  ResUser() = default;
  ResUser(std::nullptr_t) {}
  ResUser(const engine::Node* node);
  ResUser(const engine::Component* component);
  // Any other owner (a manager bound to the application owner, say) under a name for logs.
  ResUser(engine::OwnerHandle handle, std::string name) : handle_(std::move(handle)), name_(std::move(name)) {
    set_ = true;
  }

  // Whether a user was given at all (alive or not).
  bool IsSet() const { return set_; }
  bool IsAlive() const { return set_ && handle_.IsAlive(); }
  const engine::OwnerHandle& handle() const { return handle_; }
  const std::string& name() const { return name_; }
  // The node of a node or component user while it lives, else nullptr.
  engine::Node* node() const;

  friend bool operator==(const ResUser& a, const ResUser& b) {
    return a.set_ == b.set_ && (!a.set_ || a.handle_ == b.handle_);
  }

private:
  engine::OwnerHandle handle_;
  std::string name_;
  engine::Node* node_ = nullptr;
  bool set_ = false;
};
