#pragma once
// Ref<T>: a handle to a node or component that resolves to nullptr once the object is
// destroyed (from the moment Destroy is called, not only once it is deleted). Keep these,
// never raw pointers, across frames.

#include "platform/core/Owner.h"

namespace engine {

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), owner_(object ? object->Handle() : OwnerHandle()) {}

  T* get() const { return owner_.IsAlive() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
  T* ptr_ = nullptr;
  OwnerHandle owner_;
};

}  // namespace engine
