#pragma once
// Owners and owner handles. Every task the host runs for the game (timers, step sequences,
// tweens, asset requirements, network completions) is bound to an owner through a handle;
// the host checks the handle before each callback and drops the task once the owner is
// gone. Nodes and components of the scene tree are owners; long-lived managers bind their
// tasks to the application owner, which ends only when the host is reset.

#include <memory>

namespace engine {

class OwnerHandle {
public:
  OwnerHandle() = default;
  bool IsAlive() const {
    auto s = state_.lock();
    return s && s->alive;
  }
  explicit operator bool() const { return IsAlive(); }
  friend bool operator==(const OwnerHandle& a, const OwnerHandle& b) {
    return !a.state_.owner_before(b.state_) && !b.state_.owner_before(a.state_);
  }

private:
  friend class Owner;
  struct State {
    bool alive = true;
  };
  explicit OwnerHandle(std::weak_ptr<State> s) : state_(std::move(s)) {}
  std::weak_ptr<State> state_;
};

class Owner {
public:
  Owner() : state_(std::make_shared<OwnerHandle::State>()) {}
  // A copy is a new owner: tasks bound to the original stay with the original.
  Owner(const Owner&) : Owner() {}
  Owner& operator=(const Owner&) { return *this; }
  virtual ~Owner() { state_->alive = false; }

  OwnerHandle Handle() const { return OwnerHandle(state_); }
  bool IsOwnerAlive() const { return state_->alive; }

protected:
  // Ends every task bound to this owner now, before the object itself is deleted (a node
  // marked for destruction calls this at once).
  void EndOwnership() { state_->alive = false; }

private:
  std::shared_ptr<OwnerHandle::State> state_;
};

// The application owner: alive until the host is reset or shut down.
OwnerHandle AppOwner();

}  // namespace engine
