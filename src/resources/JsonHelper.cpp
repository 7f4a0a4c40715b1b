/*
 * Holds the process-wide cache behind the JSON templates: one map from type and text to a
 * type-erased shared object. Lookup and Store both stamp an entry with the time and a rising use
 * number, and a full cache gives up its least recently used entry.
 */
#include "resources/JsonHelper.h"

#include <cstdint>

#include "platform/core/Time.h"

namespace {

struct Entry {
  std::shared_ptr<const void> object;
  double lastUse = 0;
  std::uint64_t useOrder = 0;  // the order of uses, for eviction (clock stamps may tie)
};

std::uint64_t nextUse = 0;

std::map<std::pair<std::type_index, std::string>, Entry>& cache() {
  static std::map<std::pair<std::type_index, std::string>, Entry> c;
  return c;
}

}  // namespace

std::shared_ptr<const void> JsonHelper::Lookup(const Key& key) {
  auto it = cache().find(key);
  if (it == cache().end()) return nullptr;
  it->second.lastUse = engine::Time::realtimeSinceStartup();
  it->second.useOrder = ++nextUse;
  return it->second.object;
}

void JsonHelper::Store(Key key, std::shared_ptr<const void> object) {
  auto& entries = cache();
  // Replacing an existing key needs no room, so nothing is evicted then. With use numbers 5, 9 and
  // 7 in a full cache, a new key pushes out 5. Callers still holding that object keep it alive.
  if (entries.size() >= CacheCapacity && !entries.contains(key)) {
    auto oldest = entries.begin();
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if (it->second.useOrder < oldest->second.useOrder) oldest = it;
    entries.erase(oldest);
  }
  entries[std::move(key)] = Entry{std::move(object), engine::Time::realtimeSinceStartup(), ++nextUse};
}

// Does not count as a use, so asking leaves the eviction order unchanged.
double JsonHelper::LastUse(const Key& key) {
  auto it = cache().find(key);
  return it == cache().end() ? -1.0 : it->second.lastUse;
}

std::size_t JsonHelper::CacheSize() { return cache().size(); }
