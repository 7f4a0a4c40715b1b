#pragma once
// Comparable callables. A Delegate made from a member function compares equal to another
// made from the same object and member; one made from any other callable compares equal
// only to its own copies. That is what lets a listener be removed by the value it was
// added with. MulticastDelegate is an ordered chain of them.

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
  Delegate() = default;
  Delegate(std::nullptr_t) {}

  template <class F,
            class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                     std::is_invocable_r_v<R, F&, Args...>>>
  Delegate(F f) : fn_(std::make_shared<std::function<R(Args...)>>(std::move(f))) {}

  template <class T>
  Delegate(T* object, R (T::*method)(Args...))
      : fn_(std::make_shared<std::function<R(Args...)>>(
            [object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); })),
        target_(object) {
    static_assert(sizeof(method) <= sizeof(methodKey_));
    std::memcpy(methodKey_, &method, sizeof(method));
    bound_ = true;
  }

  R operator()(Args... args) const { return (*fn_)(std::forward<Args>(args)...); }
  explicit operator bool() const { return fn_ != nullptr; }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    if (a.bound_ || b.bound_) {
      return a.bound_ && b.bound_ && a.target_ == b.target_ &&
             std::memcmp(a.methodKey_, b.methodKey_, sizeof(a.methodKey_)) == 0;
    }
    return a.fn_ == b.fn_;
  }

private:
  std::shared_ptr<std::function<R(Args...)>> fn_;
  const void* target_ = nullptr;
  unsigned char methodKey_[2 * sizeof(void*)] = {};
  bool bound_ = false;
};

template <class Sig>
class MulticastDelegate;

template <class... Args>
class MulticastDelegate<void(Args...)> {
public:
  using Item = Delegate<void(Args...)>;

  void Add(Item d) {
    if (d) items_.push_back(std::move(d));
  }
  // Removes the last occurrence, as removing one delegate from a combined one does.
  bool Remove(const Item& d) {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
      if (*it == d) {
        items_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  bool Contains(const Item& d) const {
    for (const auto& i : items_)
      if (i == d) return true;
    return false;
  }
  // Calls a snapshot of the chain in order: changes made by a listener apply to the next call.
  void Invoke(Args... args) const {
    auto snapshot = items_;
    for (const auto& d : snapshot) d(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }
  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  void Clear() { items_.clear(); }
  const std::vector<Item>& Items() const { return items_; }

private:
  std::vector<Item> items_;
};

}  // namespace engine
