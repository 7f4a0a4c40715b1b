#include "util/Singleton.h"

#include <vector>

#include "platform/core/Host.h"

namespace util {
namespace {

std::vector<std::function<void()>>& entries() {
  static std::vector<std::function<void()>> e;
  return e;
}

struct ResetHook {
  ResetHook() { engine::OnHostReset([] { SingletonRegistry::DestroyAll(); }); }
} resetHook;

}  // namespace

void SingletonRegistry::Register(std::function<void()> destroy) { entries().push_back(std::move(destroy)); }

void SingletonRegistry::DestroyAll() {
  // A destructor may touch another singleton and so register it anew: repeat a few rounds.
  for (int round = 0; round < 8 && !entries().empty(); ++round) {
    auto list = std::move(entries());
    entries().clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
  }
}

}  // namespace util
