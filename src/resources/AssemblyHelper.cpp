/*
 * Keeps a process-wide table of factories by class name, where one name may hold an entry for each
 * base it was registered with. Make and GetType both resolve a name through find, which remembers
 * successful lookups. Make then picks the entry by base, while GetType takes the first one
 * registered.
 */
#include "resources/AssemblyHelper.h"

#include <vector>

namespace {

struct Registered {
  AssemblyHelper::TypeInfo info;
  std::function<std::shared_ptr<void>()> factory;
};

std::map<std::string, std::vector<Registered>>& registry() {
  static std::map<std::string, std::vector<Registered>> r;
  return r;
}

std::map<std::string, std::string>& resolved() {
  static std::map<std::string, std::string> r;
  return r;
}

void checkName(const std::string& name) {
  if (name.empty()) throw std::invalid_argument("Type name is invalid.");
}

// The registered name a type name stands for: itself, else its last dotted part.
const std::vector<Registered>* find(const std::string& typeName) {
  auto& reg = registry();
  if (auto cached = resolved().find(typeName); cached != resolved().end()) {
    auto it = reg.find(cached->second);
    if (it != reg.end()) return &it->second;
  }
  std::string name = typeName;
  auto it = reg.find(name);
  if (it == reg.end()) {
    auto dot = typeName.find_last_of('.');
    if (dot != std::string::npos) {
      name = typeName.substr(dot + 1);
      it = reg.find(name);
    }
  }
  if (it == reg.end()) return nullptr;
  // Misses are not remembered, so a name that fails now is found once its class is registered.
  // "Game.Text.ChineseText" is stored as "ChineseText" if only the short name is registered.
  resolved()[typeName] = name;
  return &it->second;
}

}  // namespace

void AssemblyHelper::Add(const std::string& className, TypeInfo info, std::function<std::shared_ptr<void>()> factory) {
  auto& list = registry()[className];
  for (auto& r : list) {
    // The same name and base again replaces the entry in place, so the last registration wins.
    if (r.info.base == info.base) {
      r = Registered{std::move(info), std::move(factory)};
      return;
    }
  }
  list.push_back(Registered{std::move(info), std::move(factory)});
}

std::shared_ptr<void> AssemblyHelper::Make(const std::string& className, std::type_index base) {
  checkName(className);
  const auto* list = find(className);
  if (!list) return nullptr;
  // The base must match exactly: the factory's void pointer came from a shared_ptr to that base,
  // and Create casts it back to the same type.
  for (const auto& r : *list)
    if (r.info.base == base) return r.factory();
  return nullptr;
}

const AssemblyHelper::TypeInfo* AssemblyHelper::GetType(const std::string& typeName) {
  checkName(typeName);
  const auto* list = find(typeName);
  return list && !list->empty() ? &list->front().info : nullptr;
}
