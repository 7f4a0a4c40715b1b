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

template <class T>
class Singleton {
public:
  static T& Instance() {
    auto& slot = Slot();
    if (!slot) {
      slot = std::make_unique<T>();
      util::SingletonRegistry::Register([] { Slot().reset(); });
    }
    return *slot;
  }
  static bool HasInstance() { return Slot() != nullptr; }

protected:
  Singleton() = default;
  ~Singleton() = default;

private:
  static std::unique_ptr<T>& Slot() {
    static std::unique_ptr<T> slot;
    return slot;
  }
};

template <class T>
class SimpleSingleton {
public:
  static T& GetSingleton() {
    auto& slot = Slot();
    if (!slot) {
      slot = std::make_unique<T>();
      util::SingletonRegistry::Register([] { Slot().reset(); });
    }
    return *slot;
  }
  static bool HasInstance() { return Slot() != nullptr; }

protected:
  SimpleSingleton() = default;
  ~SimpleSingleton() = default;

private:
  static std::unique_ptr<T>& Slot() {
    static std::unique_ptr<T> slot;
    return slot;
  }
};
