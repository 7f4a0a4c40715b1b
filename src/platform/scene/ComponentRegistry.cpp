/*
 * Keeps the component types in one function-local map, created on first use, so it exists before
 * whichever caller comes first.
 */
#include "platform/scene/ComponentRegistry.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, ComponentType>& types() {
  static std::map<std::string, ComponentType> t;
  return t;
}

}  // namespace

void ComponentRegistry::Register(ComponentType type) {
  std::string name = type.name;
  // Registering a name again overwrites the entry in place, so pointers from Find stay valid.
  types()[name] = std::move(type);
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
  auto it = types().find(name);
  return it == types().end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (auto& [name, type] : types()) names.push_back(name);
  return names;
}

}  // namespace engine
