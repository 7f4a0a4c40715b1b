/*
 * Keeps the registered functions in two maps keyed by name and runs them on request. A
 * std::exception thrown by one is turned into part of the answer, so it does not stop the
 * remaining sections or the caller.
 */
#include "util/Automation.h"

#include <exception>
#include <map>

namespace automation {
namespace {

struct Registry {
  std::map<std::string, Section> sections;
  std::map<std::string, Command> commands;
};

Registry& Get() {
  // Built on first use, so a registration made during static initialisation finds it ready.
  static Registry registry;
  return registry;
}

}  // namespace

void AddStateSection(const std::string& name, Section section) { Get().sections[name] = std::move(section); }

void AddCommand(const std::string& name, Command command) { Get().commands[name] = std::move(command); }

nlohmann::json StateSections() {
  nlohmann::json all = nlohmann::json::object();
  for (const auto& [name, section] : Get().sections) {
    try {
      // An empty function shows as null instead of being called.
      all[name] = section ? section() : nlohmann::json(nullptr);
    } catch (const std::exception& e) {
      all[name] = {{"error", e.what()}};
    }
  }
  return all;
}

bool HasCommand(const std::string& name) { return Get().commands.count(name) > 0; }

std::string RunCommand(const std::string& name, const std::vector<std::string>& args) {
  auto it = Get().commands.find(name);
  // An empty function gets the same answer as an unknown name.
  if (it == Get().commands.end() || !it->second) return "no command named \"" + name + "\"";
  try {
    return it->second(args);
  } catch (const std::exception& e) {
    return e.what();
  }
}

void Clear() {
  Get().sections.clear();
  Get().commands.clear();
}

}  // namespace automation
