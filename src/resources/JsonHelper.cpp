#include "resources/JsonHelper.h"

#include "platform/core/Time.h"

namespace {

struct Entry {
  std::shared_ptr<const void> object;
  double lastUse = 0;
};

std::map<std::pair<std::type_index, std::string>, Entry>& cache() {
  static std::map<std::pair<std::type_index, std::string>, Entry> c;
  return c;
}

}  // namespace

std::shared_ptr<const void> JsonHelper::Lookup(const Key& key) {
  auto it = cache().find(key);
  if (it == cache().end()) return nullptr;
  it->second.lastUse = engine::Time::realtimeSinceStartup();
  return it->second.object;
}

void JsonHelper::Store(Key key, std::shared_ptr<const void> object) {
  cache()[std::move(key)] = Entry{std::move(object), engine::Time::realtimeSinceStartup()};
}

double JsonHelper::LastUse(const Key& key) {
  auto it = cache().find(key);
  return it == cache().end() ? -1.0 : it->second.lastUse;
}
