#pragma once
// Plain singleton lifetimes. Singleton<T> creates its instance on the first Instance(),
// SimpleSingleton<T> on the first GetSingleton(); both live until the app ends. Every
// instance is entered in a registry so tests can destroy them all between cases
// (SingletonRegistry::DestroyAll, also run by every host reset); the next access then
// makes a new one.
//
//   class GameMgr : public Singleton<GameMgr> { ... };
//   GameMgr::Instance().PlayGame(...);

#include <functional>
#include <memory>

namespace util {

class SingletonRegistry {
public:
  // Destroys every registered instance, the newest first.
  static void DestroyAll();
  static void Register(std::function<void()> destroy);
};

}  // namespace util

namespace util::detail {

// The one instance of T, made on first use and entered in the registry.
template <class T>
struct InstanceSlot {
  static T& Get() {
    auto& slot = Slot();
    if (!slot) {
      slot = std::make_unique<T>();
      SingletonRegistry::Register([] { Slot().reset(); });
    }
    return *slot;
  }
  static bool Has() { return Slot() != nullptr; }
  static std::unique_ptr<T>& Slot() {
    static std::unique_ptr<T> slot;
    return slot;
  }
};

}  // namespace util::detail

template <class T>
class Singleton {
public:
  static T& Instance() { return util::detail::InstanceSlot<T>::Get(); }
  static bool HasInstance() { return util::detail::InstanceSlot<T>::Has(); }

protected:
  Singleton() = default;
  ~Singleton() = default;
};

template <class T>
class SimpleSingleton {
public:
  static T& GetSingleton() { return util::detail::InstanceSlot<T>::Get(); }
  static bool HasInstance() { return util::detail::InstanceSlot<T>::Has(); }

protected:
  SimpleSingleton() = default;
  ~SimpleSingleton() = default;
};
