#pragma once
// What the game's subsystems add to the automation surface of `lumora --headless`
// (docs/automation.md) without the program knowing them: named sections of the state dump,
// and named script commands ("call NAME ARGS..."). A subsystem registers its own in its
// registration function; the program only runs them. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace automation {

// Gives the section's JSON; runs on each dump.
using Section = std::function<nlohmann::json()>;
// Runs the command with its words; answers "" when done, else what went wrong.
using Command = std::function<std::string(const std::vector<std::string>& args)>;

// A section or command registered again under the same name replaces the earlier one.
void AddStateSection(const std::string& name, Section section);
void AddCommand(const std::string& name, Command command);

// Every section by name; a section that throws shows {"error": what}.
nlohmann::json StateSections();
bool HasCommand(const std::string& name);
// "no command named ..." when none is registered; an exception becomes its message.
std::string RunCommand(const std::string& name, const std::vector<std::string>& args);

// Forgets every section and command (test isolation).
void Clear();

}  // namespace automation
